// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fsrsmodel.h"

#include <climits>
#include <functional>
#include <optional>
#include <vector>

// Fits FSRS-6's parameters to a learner's own answers: the parameters that minimise the log loss of the predicted
// chance of recall at each review of each item, given the item's earlier reviews, inside the published bounds. The
// initial stabilities are first estimated from the second answers alone, then every parameter the scheduler uses is
// moved by Adam along the exact gradient. The same-day parameters (w17 to w19) stay as they are, since no review is
// scheduled for the day of the last one.
class FsrsOptimizer {
public:
    struct Review {
        // The local day, as a Julian day number.
        int day = 0;
        // 1 (again) to 4 (easy); above 1 is recalled.
        int grade = 1;
    };
    // One item's scheduled answers in the order given, the first one learning it.
    using Sequence = std::vector<Review>;

    struct Evaluation {
        double logLoss = 0;
        // The reviews predicted: every answer but each item's first.
        int reviews = 0;
    };

    // Tells how far the work has gone; returns false to stop it.
    using Progress = std::function<bool(int done, int total)>;

    // The reference optimiser gains nothing below about this many reviews.
    static constexpr int EnoughReviews = 1000;
    // The share of the reviews, counted from the earliest, that the time-split evaluation fits on.
    static constexpr double FitShare = 0.8;

    // The mean log loss of the predictions for the reviews on days from fromDay up to, not including, untilDay;
    // earlier reviews count only for the memory they leave.
    static Evaluation evaluate(const FsrsModel::Parameters& parameters, const std::vector<Sequence>& sequences,
                               int fromDay = INT_MIN, int untilDay = INT_MAX);

    // The parameters fitted to the reviews before untilDay, starting from start; none when progress stopped it.
    static std::optional<FsrsModel::Parameters> fit(const std::vector<Sequence>& sequences,
                                                    const FsrsModel::Parameters& start, int untilDay = INT_MAX,
                                                    const Progress& progress = {});

    struct Proposal {
        // False when the log has too few reviews for a fit to mean anything.
        bool enough = false;
        int reviews = 0;
        // The first day of the evaluation's later part and the log losses on it: of the current parameters, and of
        // those fitted to the earlier part.
        int splitDay = 0;
        double currentLoss = 0;
        double fittedLoss = 0;
        // Fitted to every review, when the fit on the earlier part predicted the later part better.
        std::optional<FsrsModel::Parameters> parameters;
        // By how much the log loss falls, as a share of the current one.
        double improvement() const { return currentLoss > 0 ? (currentLoss - fittedLoss) / currentLoss : 0; }
    };

    // Fits on the earlier reviews and measures on the later ones; when that beats the current parameters, fits
    // again on all of them. Progress runs through both fits. None when progress stopped it.
    static std::optional<Proposal> propose(const std::vector<Sequence>& sequences, const FsrsModel::Parameters& current,
                                           const Progress& progress = {});
};
