// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Every text the program shows in a message box, in the program's language: made when shown, once a translator
// is installed.
class Messages {
    // Provides tr() without a QObject. Translations are looked up under the class's name as
    // context, so renaming the class also means changing the translation files.
    Q_DECLARE_TR_FUNCTIONS(Messages)

public:
    static QString noData() { return tr("データがありません。新しく活用表を作ります"); }
    static QString firstRecord() { return tr("先頭のデータです"); }
    static QString addTable() { return tr("新しく活用表を追加します"); }
    static QString addForms() { return tr("新しく活用形を追加します"); }
    // Both markers are left for the caller, as in the other texts here that return them. Filling
    // them in one arg(a, b) call matters where the first text may itself contain "%2": chained
    // calls would put the second text there as well.
    static QString cannotOpen() { return tr("%1 を開けません。\n%2"); }
    static QString inUse() { return tr("別の Quindara がこのファイルを使っています。"); }
    static QString cannotWrite() { return tr("%1 に書き込めません。\n%2"); }
    // The limit is written out here and in csvOverLimit, so a change to it has to reach both texts
    // and their translations.
    static QString tooManyRecords() { return tr("活用表は 32767 件までしか登録できません。"); }
    static QString cannotConjugate() { return tr("活用を作れない動詞です。"); }
    //: %1 lists the forms as the lexicon gives them, separated by commas
    static QString formsCut(int count)
    {
        // tr() puts the count in for %n and picks the translation's plural form from it; %1 stays
        // open for the list of forms.
        return tr("%n つの形は 20 バイトに収まらないので切りました: %1", nullptr, count);
    }
    static QString lexiconMissing() { return tr("イタリア語の辞書が見つかりません。規則活用だけを入力します。"); }
    static QString sameAsLexicon() { return tr("辞書と同じです。"); }
    static QString preparingLexicon() { return tr("辞書を準備しています…"); }
    static QString saved() { return tr("保存しました"); }
    static QString csvExported(int count) { return tr("CSV に書き出しました（%n 件）", nullptr, count); }
    static QString csvImported(int count) { return tr("%n 件を読み込みました", nullptr, count); }
    // The key is part of the text, so a change of that shortcut has to be made here and in the
    // translations too.
    static QString differencesFound(int count) { return tr("%n か所が辞書と違います（F8 で次へ）", nullptr, count); }
    static QString notInLexicon() { return tr("辞書にない動詞です。規則活用と比べました。"); }
    static QString inLexicon() { return tr("辞書では: %1"); }
    static QString deleteVerb() { return tr("「%1」を削除しますか？"); }
    // Comes back complete, unlike deleteVerb, whose %1 the caller fills. The count goes in before
    // the infinitive, so nothing in the verb's text can be mistaken for %n.
    static QString deleteVerbWithHistory(const QString& infinitive, int forms)
    {
        //: %1 the infinitive; %n the forms that have a practice history
        return tr("「%1」を削除しますか？ 練習の記録（%n 形）も消えます。", nullptr, forms).arg(infinitive);
    }
    static QString deleted() { return tr("「%1」を削除しました（元に戻せます）"); }
    static QString restored() { return tr("「%1」を元に戻しました"); }
    static QString cannotRestore() { return tr("削除した活用形を元に戻せません。"); }
    static QString cannotRestoreInPlace()
    {
        return tr("%1 には別の名前かアクセス制御リストがあるため、削除を元に戻せません。");
    }
    static QString saveEdits() { return tr("変更を保存しますか？"); }
    // Four texts, each short enough for a translator to see whole.
    static QString about(const QString& version, const QString& dataFile)
    {
        // The version and the path are filled in before the parts are joined, so a "%1" within a
        // path stays as it is. Blank lines separate the parts.
        return QStringList{
            tr("Quindara %1\nイタリア語動詞の活用表").arg(version), tr("データファイル: %1").arg(dataFile),
            tr("ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)"), tr("表示言語: 日本語")}
            .join(QStringLiteral("\n\n"));
    }
    static QString csvCannotWrite() { return tr("CSV ファイルに書き込めません。\n%1"); }
    static QString csvCannotRead() { return tr("CSV ファイルを読み込めません。\n%1"); }
    static QString csvNoRows() { return tr("CSV ファイルに読み込む行がありません。"); }
    static QString csvImportCount(int count) { return tr("%n 件を読み込みます。", nullptr, count); }
    static QString csvImportCut() { return tr("問題のある欄を切り詰めて読み込みますか？"); }
    // 54 is one more than the 53 fields of a record. It stands in the text as a plain number and
    // has to follow if the number of fields changes.
    static QString csvTooManyFields() { return tr("%1 行目: 欄が %2 あります。54 番目からの欄は読み込みません。"); }
    // The markers are the line, the column, the field's name and the part of the text that is
    // kept, in this order.
    static QString csvDoesNotFit() { return tr("%1 行目 %2 列（%3）: 20 バイトに収まりません。「%4」が残ります。"); }
    static QString csvUnstorable() { return tr("%1 行目 %2 列（%3）: 「%4」は保存できず、「?」になります。"); }
    static QString csvOverLimit()
    {
        return tr("%1 行目から %2 行: 活用表は 32767 件までしか登録できないため、読み込みません。");
    }
    // A text can have one %n, but two counts need a plural form here. The verbs therefore get a
    // text of their own, which goes in for %1: 2 verbs and 5 fields give "2 件の活用形で 5 か所が変わります。",
    // followed by the question.
    static QString csvOverwrite(int verbs, int fields)
    {
        //: %1 is "N 件の活用形" (N verbs); %n the fields that change in them
        return tr("%1で %n か所が変わります。上書きしますか？", nullptr, fields).arg(csvVerbs(verbs));
    }
    static QString csvVerbs(int count) { return tr("%n 件の活用形", nullptr, count); }
    //: a field the import changes: the infinitive, the field's name, the text stored and the text read
    static QString csvChangedField() { return tr("%1 — %2: %3 → %4"); }
    //: an empty field, in the list of what an import changes
    static QString csvEmptyField() { return tr("（空欄）"); }
    static QString csvOverwroteAndImported(int overwritten, int imported)
    {
        // With nothing imported the second half would speak of 0 件, so a sentence of its own is
        // used. Otherwise the two counts are joined as in csvOverwrite: 3 and 4 give "3 件を上書きし、4
        // 件を読み込みました".
        if (imported == 0)
            return csvOverwroteOnly(overwritten);
        //: %1 is "N 件を上書きし" (wrote over N verbs)
        return tr("%1、%n 件を読み込みました", nullptr, imported).arg(csvOverwroteFirst(overwritten));
    }
    // Differs from csvOverwritten by the missing 。 alone, but that makes it a separate source text
    // with its own translation.
    static QString csvOverwroteOnly(int count) { return tr("%n 件の活用形を上書きしました", nullptr, count); }
    // Half a sentence that needs a continuation; csvOverwroteAndImported supplies it.
    static QString csvOverwroteFirst(int count) { return tr("%n 件を上書きし", nullptr, count); }
    static QString csvNothingChanged() { return tr("CSV ファイルの活用形は、登録されている活用形と同じです。"); }
    static QString csvOverwritten(int count) { return tr("%n 件の活用形を上書きしました。", nullptr, count); }
    static QString csvMoreOverwritten(int count) { return tr("ほかに %n 件", nullptr, count); }
    static QString kvtmlCannotRead() { return tr("Parley の単語帳を読み込めません。\n%1"); }
    static QString kvtmlCannotWrite() { return tr("Parley の単語帳に書き込めません。\n%1"); }
    static QString kvtmlExported(int count) { return tr("Parley の単語帳に書き出しました（%n 件）", nullptr, count); }
    static QString ankiCannotWrite() { return tr("Anki パッケージに書き込めません。\n%1"); }
    static QString ankiExported(int count) { return tr("Anki に書き出しました（%n 件）", nullptr, count); }
    static QString pdfCannotWrite() { return tr("PDF ファイルに書き込めません。\n%1"); }
    static QString pdfWhichCards()
    {
        return tr("登録されているすべての活用表を書き出しますか？表示中の活用表だけを書き出しますか？");
    }
    static QString pdfEveryCard() { return tr("すべての活用形"); }
    static QString pdfThisCard() { return tr("この活用形だけ"); }
    static QString pdfWithForms()
    {
        // The text explains what 「いいえ」 does, so it fits a box whose second button carries that
        // label, not one with renamed buttons.
        return tr("活用形も書き出しますか？\n「いいえ」では、活用形を空欄にした練習用のシートを書き出します。");
    }
    static QString cannotPrint() { return tr("印刷できません。"); }
    static QString cannotRead() { return tr("%1 を読めません。\n%2"); }
    static QString notRegularFile() { return tr("%1 は通常のファイルではありません。"); }
    static QString notOwnFile() { return tr("%1 は別のユーザーのファイルです。"); }
    static QString replaced() { return tr("%1 が別のファイルに置き換えられました。"); }
    static QString cannotFinishSave() { return tr("%1 の中断された保存を完了できません。\n%2"); }
    static QString cannotEmpty() { return tr("%1 を空にできません。\n%2"); }
    static QString mayHaveChanged()
    {
        // The second sentence warns that the stored table may be altered, and the third promises
        // its return by the next start; the wording has to stay in step with how an interrupted
        // save is undone.
        return tr("%1 に書き込めません。この活用表は変わったかもしれません。次に起動するまでに元に戻します。\n%2");
    }
    static QString noConverters() { return tr("コードページ 932 の文字変換を使えません。\n%1"); }
    static QString notInCollection() { return tr("%1 はまだ登録されていません。新しく登録しますか？"); }
    // tr() takes its count as an int, hence the conversion; the number shown is exact up to
    // 2147483647.
    static QString csvMoreProblems(qint64 count) { return tr("ほかに %n 件の問題があります。", nullptr, int(count)); }
    static QString csvShiftJis() { return tr("シフト JIS"); }
    // The marker takes the name of an encoding, such as csvShiftJis().
    static QString csvReadAs() { return tr("%1 の CSV ファイルとして読みました。"); }
    static QString csvInvalidBytes(int count)
    {
        // Just the number of bytes is filled in here. A count of 3 returns "%1 行目: %2 として読めないバイトが
        // 3 個あります。" and the rest, with the line and the encoding still to be filled by the caller.
        return tr("%1 行目: %2 として読めないバイトが %n 個あります。「?」になります。", nullptr, count);
    }
    static QString csvNulBytes() { return tr("%1 行目 %2 列（%3）: NUL 文字があります。空白として読まれます。"); }
};
