// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the program shows in a message box, in the program's language: made when shown, once a translator
// is installed.
namespace Messages {
inline QString noData()
{
    return QCoreApplication::translate("Messages", "データがありません。新しく活用表を作ります");
}
inline QString firstRecord()
{
    return QCoreApplication::translate("Messages", "先頭のデータです");
}
inline QString addTable()
{
    return QCoreApplication::translate("Messages", "新しく活用表を追加します");
}
inline QString addForms()
{
    return QCoreApplication::translate("Messages", "新しく活用形を追加します");
}
inline QString cannotOpen()
{
    return QCoreApplication::translate("Messages", "%1 を開けません。\n%2");
}
inline QString inUse()
{
    return QCoreApplication::translate("Messages", "別の Quindara がこのファイルを使っています。");
}
inline QString cannotWrite()
{
    return QCoreApplication::translate("Messages", "%1 に書き込めません。\n%2");
}
inline QString tooManyRecords()
{
    return QCoreApplication::translate("Messages", "活用表は 32767 件までしか登録できません。");
}
inline QString cannotConjugate()
{
    return QCoreApplication::translate("Messages", "活用を作れない動詞です。");
}
inline QString lexiconMissing()
{
    return QCoreApplication::translate("Messages", "イタリア語の辞書が見つかりません。規則活用だけを入力します。");
}
inline QString sameAsLexicon()
{
    return QCoreApplication::translate("Messages", "辞書と同じです。");
}
inline QString saved()
{
    return QCoreApplication::translate("Messages", "保存しました");
}
inline QString csvExported(int count)
{
    return QCoreApplication::translate("Messages", "CSV に書き出しました（%n 件）", nullptr, count);
}
inline QString csvImported(int count)
{
    return QCoreApplication::translate("Messages", "%n 件を読み込みました", nullptr, count);
}
inline QString differencesFound(int count)
{
    return QCoreApplication::translate("Messages", "%n か所が辞書と違います（F8 で次へ）", nullptr, count);
}
inline QString notInLexicon()
{
    return QCoreApplication::translate("Messages", "辞書にない動詞です。規則活用と比べました。");
}
inline QString inLexicon()
{
    return QCoreApplication::translate("Messages", "辞書では: %1");
}
inline QString deleteVerb()
{
    return QCoreApplication::translate("Messages", "「%1」を削除しますか？");
}
inline QString saveEdits()
{
    return QCoreApplication::translate("Messages", "変更を保存しますか？");
}
inline QString about()
{
    return QCoreApplication::translate(
        "Messages", "Quindara %1\nイタリア語動詞の活用表\n\nデータファイル: %2\n\n"
                    "ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)\n\n表示言語: 日本語");
}
inline QString csvCannotWrite()
{
    return QCoreApplication::translate("Messages", "CSV ファイルに書き込めません。\n%1");
}
inline QString csvCannotRead()
{
    return QCoreApplication::translate("Messages", "CSV ファイルを読み込めません。\n%1");
}
inline QString csvNoRows()
{
    return QCoreApplication::translate("Messages", "CSV ファイルに読み込む行がありません。");
}
inline QString csvImportCount(int count)
{
    return QCoreApplication::translate("Messages", "%n 件を読み込みます。", nullptr, count);
}
inline QString csvImportCut()
{
    return QCoreApplication::translate("Messages", "問題のある欄を切り詰めて読み込みますか？");
}
inline QString csvTooManyFields()
{
    return QCoreApplication::translate("Messages", "%1 行目: 欄が %2 あります。54 番目からの欄は読み込みません。");
}
inline QString csvDoesNotFit()
{
    return QCoreApplication::translate("Messages", "%1 行目 %2 列（%3）: 20 バイトに収まりません。「%4」が残ります。");
}
inline QString csvUnstorable()
{
    return QCoreApplication::translate("Messages", "%1 行目 %2 列（%3）: 「%4」は保存できず、「?」になります。");
}
inline QString csvOverLimit()
{
    return QCoreApplication::translate(
        "Messages", "%1 行目から %2 行: 活用表は 32767 件までしか登録できないため、読み込みません。");
}
inline QString csvMoreProblems(qint64 count)
{
    return QCoreApplication::translate("Messages", "ほかに %n 件の問題があります。", nullptr, int(count));
}
inline QString csvOverwrite(int count)
{
    return QCoreApplication::translate("Messages", "同じ不定法の活用形が %n 件あります。上書きしますか？", nullptr,
                                       count);
}
inline QString csvOverwritten(int count)
{
    return QCoreApplication::translate("Messages", "%n 件の活用形を上書きしました。", nullptr, count);
}
inline QString csvMoreOverwritten(int count)
{
    return QCoreApplication::translate("Messages", "ほかに %n 件", nullptr, count);
}
inline QString pdfCannotWrite()
{
    return QCoreApplication::translate("Messages", "PDF ファイルに書き込めません。\n%1");
}
inline QString pdfWhichCards()
{
    return QCoreApplication::translate(
        "Messages", "登録されているすべての活用表を書き出しますか？表示中の活用表だけを書き出しますか？");
}
inline QString pdfEveryCard()
{
    return QCoreApplication::translate("Messages", "すべての活用形");
}
inline QString pdfThisCard()
{
    return QCoreApplication::translate("Messages", "この活用形だけ");
}
inline QString pdfWithForms()
{
    return QCoreApplication::translate(
        "Messages", "活用形も書き出しますか？\n「いいえ」では活用形を空欄にした練習用のシートを書き出します。");
}
inline QString cannotPrint()
{
    return QCoreApplication::translate("Messages", "印刷できません。");
}
inline QString cannotRead()
{
    return QCoreApplication::translate("Messages", "%1 を読めません。\n%2");
}
inline QString notRegularFile()
{
    return QCoreApplication::translate("Messages", "%1 は通常のファイルではありません。");
}
inline QString notOwnFile()
{
    return QCoreApplication::translate("Messages", "%1 は別のユーザーのファイルです。");
}
inline QString replaced()
{
    return QCoreApplication::translate("Messages", "%1 が別のファイルに置き換えられました。");
}
inline QString cannotFinishSave()
{
    return QCoreApplication::translate("Messages", "%1 の中断された保存を完了できません。\n%2");
}
inline QString cannotEmpty()
{
    return QCoreApplication::translate("Messages", "%1 を空にできません。\n%2");
}
inline QString mayHaveChanged()
{
    return QCoreApplication::translate(
        "Messages", "%1 に書き込めません。この活用表は変わったかもしれません。次に起動するまでに元に戻します。\n%2");
}
inline QString noConverters()
{
    return QCoreApplication::translate("Messages", "コードページ 932 の文字変換を使えません。\n%1");
}
inline QString notInCollection()
{
    return QCoreApplication::translate("Messages", "%1 はまだ登録されていません。新しく登録しますか？");
}
} // namespace Messages
