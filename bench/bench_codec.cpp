// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"

#include <benchmark/benchmark.h>

namespace {

// An Italian form that code page 932 holds byte for byte.
const QString AsciiText = QStringLiteral("parleremmo");
// Accented letters (written in the user-defined area) and Japanese (double-byte) in one field.
const QString MixedText = QStringLiteral("parlò 話すè");

void BM_EncodeAscii(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FieldCodec::encode(AsciiText));
}
BENCHMARK(BM_EncodeAscii);

void BM_EncodeMixed(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FieldCodec::encode(MixedText));
}
BENCHMARK(BM_EncodeMixed);

void decodeBench(benchmark::State& state, const QString& text)
{
    const QByteArray bytes = FieldCodec::encode(text);
    const QString expected = FieldCodec::decode(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(FieldCodec::decode(bytes));
    if (!expected.startsWith(text))
        state.SkipWithError("the field does not read back as written");
}

void BM_DecodeAscii(benchmark::State& state)
{
    decodeBench(state, AsciiText);
}
BENCHMARK(BM_DecodeAscii);

void BM_DecodeMixed(benchmark::State& state)
{
    decodeBench(state, MixedText);
}
BENCHMARK(BM_DecodeMixed);

} // namespace
