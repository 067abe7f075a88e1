// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Every text the program shows in a message box.
namespace Messages {
inline const QString NoData = QStringLiteral("データがありません。新しく活用表を作ります");
inline const QString FirstRecord = QStringLiteral("先頭のデータです");
inline const QString AddTable = QStringLiteral("新しく活用表を追加します");
inline const QString AddForms = QStringLiteral("新しく活用形を追加します");
inline const QString CannotOpen = QStringLiteral("%1 を開けません。\n%2");
inline const QString InUse = QStringLiteral("別の Quindara がこのファイルを使っています。");
inline const QString CannotWrite = QStringLiteral("%1 に書き込めません。\n%2");
inline const QString TooManyRecords = QStringLiteral("活用表は 32767 件までしか登録できません。");
inline const QString CannotConjugate = QStringLiteral("活用を作れない動詞です。");
inline const QString LexiconMissing = QStringLiteral("イタリア語の辞書が見つかりません。規則活用だけを入力します。");
inline const QString SameAsLexicon = QStringLiteral("辞書と同じです。");
inline const QString SaveEdits = QStringLiteral("変更を保存しますか？");
inline const QString About = QStringLiteral("Quindara %1\nイタリア語動詞の活用表\n\nデータファイル: %2\n\n"
                                            "ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)");
inline const QString CsvCannotWrite = QStringLiteral("CSV ファイルに書き込めません。\n%1");
inline const QString CsvCannotRead = QStringLiteral("CSV ファイルを読み込めません。\n%1");
inline const QString CsvNoRows = QStringLiteral("CSV ファイルに読み込む行がありません。");
inline const QString CsvImportCount = QStringLiteral("%1 件を読み込みます。");
inline const QString CsvImportCut = QStringLiteral("問題のある欄を切り詰めて読み込みますか？");
inline const QString CsvTooManyFields = QStringLiteral("%1 行目: 欄が %2 あります。54 番目からの欄は読み込みません。");
inline const QString CsvDoesNotFit = QStringLiteral("%1 行目 %2 列（%3）: 20 バイトに収まりません。「%4」が残ります。");
inline const QString CsvUnstorable = QStringLiteral("%1 行目 %2 列（%3）: 「%4」は保存できず、「?」になります。");
inline const QString CsvOverLimit =
    QStringLiteral("%1 行目から %2 行: 活用表は 32767 件までしか登録できないため、読み込みません。");
inline const QString CsvMoreProblems = QStringLiteral("ほかに %1 件の問題があります。");
inline const QString PdfCannotWrite = QStringLiteral("PDF ファイルに書き込めません。\n%1");
inline const QString PdfWhichCards =
    QStringLiteral("登録されているすべての活用表を書き出しますか？\n「いいえ」では表示中の活用表だけを書き出します。");
inline const QString CannotPrint = QStringLiteral("印刷できません。");
inline const QString CannotRead = QStringLiteral("%1 を読めません。\n%2");
inline const QString NotRegularFile = QStringLiteral("%1 は通常のファイルではありません。");
inline const QString NotOwnFile = QStringLiteral("%1 は別のユーザーのファイルです。");
inline const QString Replaced = QStringLiteral("%1 が別のファイルに置き換えられました。");
inline const QString CannotFinishSave = QStringLiteral("%1 の中断された保存を完了できません。\n%2");
inline const QString CannotEmpty = QStringLiteral("%1 を空にできません。\n%2");
inline const QString MayHaveChanged =
    QStringLiteral("%1 に書き込めません。この活用表は変わったかもしれません。次に起動するまでに元に戻します。\n%2");
inline const QString NoConverters = QStringLiteral("コードページ 932 の文字変換を使えません。\n%1");
inline const QString NotInCollection = QStringLiteral("%1 はまだ登録されていません。新しく登録しますか？");
} // namespace Messages
