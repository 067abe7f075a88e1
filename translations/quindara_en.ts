<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>AnkiPackage</name>
    <message>
        <source>パッケージを作れません（zip の誤り %1）</source>
        <translation>Cannot make the package (zip error %1)</translation>
    </message>
</context>
<context>
    <name>CardSheet</name>
    <message>
        <source>%1 — 複合時制</source>
        <translation>%1 — compound tenses</translation>
    </message>
    <message>
        <source>助動詞（avere か essere）を入れると複合時制が出ます</source>
        <translation>Type the auxiliary (avere or essere) to see the compound tenses</translation>
    </message>
</context>
<context>
    <name>CardWindow</name>
    <message>
        <source>最初の活用形</source>
        <translation>First verb</translation>
    </message>
    <message>
        <source>前の活用形</source>
        <translation>Previous verb</translation>
    </message>
    <message>
        <source>次の活用形</source>
        <translation>Next verb</translation>
    </message>
    <message>
        <source>最後の活用形</source>
        <translation>Last verb</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <extracomment>a button: the card back as it was read from the file, nothing saved</extracomment>
        <translation>Revert</translation>
    </message>
    <message>
        <source>閉じる</source>
        <extracomment>a button: saves the card and closes it</extracomment>
        <translation>Close</translation>
    </message>
    <message>
        <source>活用形登録</source>
        <extracomment>the card window&apos;s title: the card on which a verb&apos;s forms are entered</extracomment>
        <translation>Verb Card</translation>
    </message>
    <message>
        <source>不定法を入力して Ctrl+R で活用を入力</source>
        <translation>Type the infinitive, then Ctrl+R fills in the forms</translation>
    </message>
    <message>
        <source>例: parlare</source>
        <translation>e.g. parlare</translation>
    </message>
    <message>
        <source>Ctrl+R: 空欄に活用を入力&#x3000;Ctrl+K: 辞書と確認</source>
        <translation>Ctrl+R: fill in the empty fields   Ctrl+K: check with the lexicon</translation>
    </message>
    <message>
        <source>読み上げる</source>
        <translation>Say it aloud</translation>
    </message>
</context>
<context>
    <name>CompoundWindow</name>
    <message>
        <source>複合時制</source>
        <translation>Compound tenses</translation>
    </message>
    <message>
        <source>過去分詞を入れると複合時制が出ます</source>
        <translation>Type the past participle to see the compound tenses</translation>
    </message>
    <message>
        <source>助動詞（avere か essere）を入れると複合時制が出ます</source>
        <translation>Type the auxiliary (avere or essere) to see the compound tenses</translation>
    </message>
    <message>
        <source>複合時制 — %1</source>
        <translation>Compound tenses — %1</translation>
    </message>
</context>
<context>
    <name>CsvCommands</name>
    <message>
        <source>CSV ファイル (*.csv);;すべてのファイル (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>CSV から読み込む</source>
        <translation>Import from CSV</translation>
    </message>
    <message>
        <source>CSV ファイルを調べています…</source>
        <translation>Checking the CSV file…</translation>
    </message>
    <message>
        <source>%1 に書き込んでいます…</source>
        <translation>Writing to %1…</translation>
    </message>
    <message>
        <source>Parley の単語帳 (*.kvtml);;すべてのファイル (*)</source>
        <translation>Parley vocabularies (*.kvtml);;All files (*)</translation>
    </message>
    <message>
        <source>Parley から読み込む</source>
        <translation>Import from Parley</translation>
    </message>
    <message>
        <source>Parley の単語帳を調べています…</source>
        <translation>Checking the Parley vocabulary…</translation>
    </message>
</context>
<context>
    <name>ExportCommands</name>
    <message>
        <source>Quindara 活用表</source>
        <translation>Quindara conjugation tables</translation>
    </message>
    <message>
        <source>CSV に書き出す</source>
        <translation>Export to CSV</translation>
    </message>
    <message>
        <source>CSV ファイル (*.csv);;すべてのファイル (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>CSV ファイルに書き出しています…</source>
        <translation>Exporting to the CSV file…</translation>
    </message>
    <message>
        <source>PDF に書き出す</source>
        <translation>Export as PDF</translation>
    </message>
    <message>
        <source>PDF ファイル (*.pdf);;すべてのファイル (*)</source>
        <translation>PDF files (*.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>PDF ファイルに書き出しています…</source>
        <translation>Exporting to the PDF file…</translation>
    </message>
    <message>
        <source>Anki に書き出す</source>
        <translation>Export to Anki</translation>
    </message>
    <message>
        <source>Anki パッケージ (*.apkg);;すべてのファイル (*)</source>
        <translation>Anki packages (*.apkg);;All files (*)</translation>
    </message>
    <message>
        <source>Anki パッケージを書き出しています…</source>
        <translation>Exporting the Anki package…</translation>
    </message>
    <message>
        <source>Parley に書き出す</source>
        <translation>Export to Parley</translation>
    </message>
    <message>
        <source>Parley の単語帳 (*.kvtml);;すべてのファイル (*)</source>
        <translation>Parley vocabularies (*.kvtml);;All files (*)</translation>
    </message>
    <message>
        <source>Parley の単語帳を書き出しています…</source>
        <translation>Exporting the Parley vocabulary…</translation>
    </message>
</context>
<context>
    <name>FieldHeadings</name>
    <message>
        <source>不定法</source>
        <translation>Infinitive</translation>
    </message>
    <message>
        <source>動詞（不定形）</source>
        <translation>Infinitive</translation>
    </message>
    <message>
        <source>過去分詞</source>
        <translation>Past participle</translation>
    </message>
    <message>
        <source>現在分詞</source>
        <translation>Present participle</translation>
    </message>
    <message>
        <source>助動詞</source>
        <translation>Auxiliary</translation>
    </message>
    <message>
        <source>ジェルンディオ</source>
        <translation>Gerund</translation>
    </message>
    <message>
        <source>ジェルン    デイオ</source>
        <extracomment>the gerund&apos;s label on the card, spread over the label&apos;s width by the spaces</extracomment>
        <translation>Gerund</translation>
    </message>
    <message>
        <source>番号</source>
        <extracomment>the table&apos;s column heading over the record numbers</extracomment>
        <translation>No.</translation>
    </message>
    <message>
        <source>直説法（現在）</source>
        <translation>Indicative present</translation>
    </message>
    <message>
        <source>直説法（半過去）</source>
        <translation>Imperfect</translation>
    </message>
    <message>
        <source>直説法（未来）</source>
        <translation>Future</translation>
    </message>
    <message>
        <source>接続法（現在）</source>
        <translation>Subjunctive present</translation>
    </message>
    <message>
        <source>接続法（半過去）</source>
        <translation>Subjunctive imperfect</translation>
    </message>
    <message>
        <source>条件法（現在）</source>
        <translation>Conditional</translation>
    </message>
    <message>
        <source>直説法（遠過去）</source>
        <translation>Remote past (passato remoto)</translation>
    </message>
    <message>
        <source>命令法</source>
        <translation>Imperative</translation>
    </message>
    <message>
        <source>直説法（近過去）</source>
        <translation>Present perfect (passato prossimo)</translation>
    </message>
    <message>
        <source>直説法（大過去）</source>
        <translation>Pluperfect</translation>
    </message>
    <message>
        <source>直説法（前過去）</source>
        <translation>Past anterior</translation>
    </message>
    <message>
        <source>直説法（前未来）</source>
        <translation>Future perfect</translation>
    </message>
    <message>
        <source>接続法（過去）</source>
        <translation>Perfect subjunctive</translation>
    </message>
    <message>
        <source>接続法（大過去）</source>
        <translation>Pluperfect subjunctive</translation>
    </message>
    <message>
        <source>条件法（過去）</source>
        <translation>Conditional perfect</translation>
    </message>
    <message>
        <source>不定法（過去）</source>
        <translation>Perfect infinitive</translation>
    </message>
    <message>
        <source>ジェルンディオ（過去）</source>
        <translation>Perfect gerund</translation>
    </message>
</context>
<context>
    <name>ImportReportDialog</name>
    <message>
        <source>CSV から読み込む</source>
        <translation>Import from CSV</translation>
    </message>
    <message>
        <source>次の行と欄に問題があります。</source>
        <translation>These rows and fields have problems:</translation>
    </message>
    <message>
        <source>次の欄が変わります。</source>
        <translation>These fields change:</translation>
    </message>
</context>
<context>
    <name>KvtmlSource</name>
    <message>
        <source>XML として読めません（%1 行目）: %2</source>
        <translation>Cannot be read as XML (line %1): %2</translation>
    </message>
    <message>
        <source>KVTML のファイルではありません。</source>
        <translation>This is not a KVTML file.</translation>
    </message>
    <message>
        <source>KVTML 2.0 のファイルではありません（version %1）。</source>
        <translation>This is not a KVTML 2.0 file (version %1).</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>活用形一覧</source>
        <translation>Verb List</translation>
    </message>
    <message>
        <source>活用形表示</source>
        <translation>Show Card</translation>
    </message>
    <message>
        <source>活用形登録</source>
        <extracomment>toolbar button: adds a new verb</extracomment>
        <translation>New Verb</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Quindara の紋章</source>
        <translation>Quindara emblem</translation>
    </message>
    <message>
        <source>活用形の番号</source>
        <translation>Verb number</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>CSV に書き出す(&amp;E)...</source>
        <translation>&amp;Export to CSV...</translation>
    </message>
    <message>
        <source>CSV から読み込む(&amp;I)...</source>
        <translation>&amp;Import from CSV...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>PDF に書き出す(&amp;D)...</source>
        <translation>Export as P&amp;DF...</translation>
    </message>
    <message>
        <source>閉じる(&amp;W)</source>
        <translation>&amp;Close Card</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Revert Card</translation>
    </message>
    <message>
        <source>挿入(&amp;I)</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>活用形登録(&amp;C)</source>
        <translation>&amp;New Verb</translation>
    </message>
    <message>
        <source>活用を入力(&amp;R)</source>
        <translation>&amp;Fill In Forms</translation>
    </message>
    <message>
        <source>活用を確認(&amp;K)</source>
        <translation>Chec&amp;k Forms</translation>
    </message>
    <message>
        <source>移動(&amp;M)</source>
        <translation>&amp;Go</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>活用形一覧(&amp;T)</source>
        <translation>Verb &amp;List</translation>
    </message>
    <message>
        <source>活用形表示(&amp;C)</source>
        <translation>&amp;Card</translation>
    </message>
    <message>
        <source>検索(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Quindara について(&amp;A)</source>
        <translation>&amp;About Quindara</translation>
    </message>
    <message>
        <source>Quindara&#x3000;Ver.%1</source>
        <translation>Quindara %1</translation>
    </message>
    <message>
        <source>表示中の活用形 %1</source>
        <translation>Verb shown: %1</translation>
    </message>
    <message>
        <source>練習(&amp;L)...</source>
        <translation>&amp;Practise...</translation>
    </message>
    <message>
        <source>練習の記録(&amp;S)</source>
        <translation>Practice &amp;Record</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>活用形を削除(&amp;D)</source>
        <translation>&amp;Delete Verb</translation>
    </message>
    <message>
        <source>次の違い(&amp;N)</source>
        <translation>Next &amp;Difference</translation>
    </message>
    <message>
        <source>最初の活用形(&amp;F)</source>
        <translation>&amp;First Verb</translation>
    </message>
    <message>
        <source>前の活用形(&amp;P)</source>
        <translation>&amp;Previous Verb</translation>
    </message>
    <message>
        <source>次の活用形(&amp;N)</source>
        <translation>&amp;Next Verb</translation>
    </message>
    <message>
        <source>最後の活用形(&amp;L)</source>
        <translation>&amp;Last Verb</translation>
    </message>
    <message>
        <source>全 %1 件</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>複合時制(&amp;P)</source>
        <translation>Compound &amp;Tenses</translation>
    </message>
    <message>
        <source>複合時制も入れる(&amp;O)</source>
        <translation>Include C&amp;ompound Tenses</translation>
    </message>
    <message>
        <source>削除を元に戻す(&amp;Z)</source>
        <translation>Undo the Delete (&amp;Z)</translation>
    </message>
    <message numerus="yes">
        <source>復習 %n 問</source>
        <extracomment>%n: the questions due for review, each one table (a tense or the principal parts) of one verb</extracomment>
        <translation>
            <numerusform>%n table due</numerusform>
            <numerusform>%n tables due</numerusform>
        </translation>
    </message>
    <message>
        <source>復習する問題の数です。1 問は動詞ひとつの活用表ひとつで、そのうち復習の日が来た形を答えます。</source>
        <translation>Questions due for review: each is one table of one verb, in which you give the forms that are due.</translation>
    </message>
    <message>
        <source>Anki に書き出す(&amp;A)...</source>
        <translation>Export to &amp;Anki...</translation>
    </message>
    <message>
        <source>Parley に書き出す(&amp;L)...</source>
        <translation>Export to Par&amp;ley...</translation>
    </message>
    <message>
        <source>Parley から読み込む(&amp;R)...</source>
        <translation>Impo&amp;rt from Parley...</translation>
    </message>
    <message numerus="yes">
        <source>練習の答え %n 件を記録できませんでした。</source>
        <extracomment>%n: the answered groups the practice record could not take; they wait beside it for the next start</extracomment>
        <translation>
            <numerusform>%n practice answer could not be recorded.</numerusform>
            <numerusform>%n practice answers could not be recorded.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>データがありません。新しく活用表を作ります</source>
        <translation>There are no verbs yet. A new conjugation table is started.</translation>
    </message>
    <message>
        <source>先頭のデータです</source>
        <translation>This is the first verb.</translation>
    </message>
    <message>
        <source>新しく活用表を追加します</source>
        <translation>Do you want to add a new conjugation table?</translation>
    </message>
    <message>
        <source>新しく活用形を追加します</source>
        <translation>Do you want to add a new verb?</translation>
    </message>
    <message>
        <source>%1 を開けません。
%2</source>
        <translation>Cannot open %1.
%2</translation>
    </message>
    <message>
        <source>別の Quindara がこのファイルを使っています。</source>
        <translation>Another Quindara is using this file.</translation>
    </message>
    <message>
        <source>%1 に書き込めません。
%2</source>
        <translation>Cannot write to %1.
%2</translation>
    </message>
    <message>
        <source>活用表は 32767 件までしか登録できません。</source>
        <translation>No more than 32767 conjugation tables can be stored.</translation>
    </message>
    <message>
        <source>活用を作れない動詞です。</source>
        <translation>This verb cannot be conjugated.</translation>
    </message>
    <message>
        <source>イタリア語の辞書が見つかりません。規則活用だけを入力します。</source>
        <translation>The Italian lexicon cannot be found. Only the regular conjugation is filled in.</translation>
    </message>
    <message>
        <source>辞書と同じです。</source>
        <translation>The forms agree with the lexicon.</translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation>Do you want to save your changes?</translation>
    </message>
    <message>
        <source>CSV ファイルに書き込めません。
%1</source>
        <translation>Cannot write the CSV file.
%1</translation>
    </message>
    <message>
        <source>CSV ファイルを読み込めません。
%1</source>
        <translation>Cannot read the CSV file.
%1</translation>
    </message>
    <message>
        <source>CSV ファイルに読み込む行がありません。</source>
        <translation>The CSV file has no rows to import.</translation>
    </message>
    <message numerus="yes">
        <source>%n 件を読み込みます。</source>
        <translation>
            <numerusform>Do you want to import %n verb?</numerusform>
            <numerusform>Do you want to import %n verbs?</numerusform>
        </translation>
    </message>
    <message>
        <source>問題のある欄を切り詰めて読み込みますか？</source>
        <translation>Do you want to import the file with the fields that have problems cut short?</translation>
    </message>
    <message>
        <source>%1 行目: 欄が %2 あります。54 番目からの欄は読み込みません。</source>
        <translation>Row %1: %2 fields. The fields from the 54th on are not imported.</translation>
    </message>
    <message>
        <source>%1 行目 %2 列（%3）: 20 バイトに収まりません。「%4」が残ります。</source>
        <translation>Row %1, column %2 (%3): longer than 20 bytes. “%4” is kept.</translation>
    </message>
    <message>
        <source>%1 行目 %2 列（%3）: 「%4」は保存できず、「?」になります。</source>
        <translation>Row %1, column %2 (%3): “%4” cannot be stored and becomes “?”.</translation>
    </message>
    <message>
        <source>%1 行目から %2 行: 活用表は 32767 件までしか登録できないため、読み込みません。</source>
        <translation>%2 rows from row %1: not imported, as no more than 32767 conjugation tables can be stored.</translation>
    </message>
    <message numerus="yes">
        <source>ほかに %n 件の問題があります。</source>
        <translation>
            <numerusform>There is %n more problem.</numerusform>
            <numerusform>There are %n more problems.</numerusform>
        </translation>
    </message>
    <message>
        <source>PDF ファイルに書き込めません。
%1</source>
        <translation>Cannot write the PDF file.
%1</translation>
    </message>
    <message>
        <source>印刷できません。</source>
        <translation>Cannot print.</translation>
    </message>
    <message>
        <source>%1 を読めません。
%2</source>
        <translation>Cannot read %1.
%2</translation>
    </message>
    <message>
        <source>%1 は通常のファイルではありません。</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>%1 は別のユーザーのファイルです。</source>
        <translation>%1 belongs to another user.</translation>
    </message>
    <message>
        <source>%1 が別のファイルに置き換えられました。</source>
        <translation>%1 has been replaced by another file.</translation>
    </message>
    <message>
        <source>%1 の中断された保存を完了できません。
%2</source>
        <translation>Cannot finish the interrupted save of %1.
%2</translation>
    </message>
    <message>
        <source>%1 を空にできません。
%2</source>
        <translation>Cannot empty %1.
%2</translation>
    </message>
    <message>
        <source>%1 に書き込めません。この活用表は変わったかもしれません。次に起動するまでに元に戻します。
%2</source>
        <translation>Cannot write to %1. This conjugation table may have changed; it is put back before the next start.
%2</translation>
    </message>
    <message>
        <source>コードページ 932 の文字変換を使えません。
%1</source>
        <translation>The code page 932 conversion is not available.
%1</translation>
    </message>
    <message>
        <source>%1 はまだ登録されていません。新しく登録しますか？</source>
        <translation>%1 is not stored yet. Do you want to add it as a new verb?</translation>
    </message>
    <message numerus="yes">
        <source>%1 行目: %2 として読めないバイトが %n 個あります。「?」になります。</source>
        <translation>
            <numerusform>Row %1: %n byte cannot be read as %2 and becomes “?”.</numerusform>
            <numerusform>Row %1: %n bytes cannot be read as %2 and become “?”.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 行目 %2 列（%3）: NUL 文字があります。空白として読まれます。</source>
        <translation>Row %1, column %2 (%3): holds a NUL character, which is read as a space.</translation>
    </message>
    <message>
        <source>シフト JIS</source>
        <translation>Shift JIS</translation>
    </message>
    <message>
        <source>%1 の CSV ファイルとして読みました。</source>
        <translation>Read as a %1 CSV file.</translation>
    </message>
    <message>
        <source>%1 行目で始まる引用符が閉じていません。</source>
        <translation>The quotation mark that begins in row %1 is never closed.</translation>
    </message>
    <message>
        <source>%1 の CSV ファイルは読み込めません。UTF-8 で保存し直してください。</source>
        <translation>A %1 CSV file cannot be imported. Save it again as UTF-8.</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます（%1 MB）。読み込めるのは %2 MB までです。</source>
        <translation>The file is too large (%1 MB). Files of up to %2 MB can be imported.</translation>
    </message>
    <message>
        <source>保存されていない入力があります。復元しますか？</source>
        <translation>There are changes that were never saved. Do you want to restore them?</translation>
    </message>
    <message>
        <source>保存しました</source>
        <translation>Saved</translation>
    </message>
    <message numerus="yes">
        <source>CSV に書き出しました（%n 件）</source>
        <translation>
            <numerusform>Exported to CSV (%n verb)</numerusform>
            <numerusform>Exported to CSV (%n verbs)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 件を読み込みました</source>
        <translation>
            <numerusform>Imported %n verb</numerusform>
            <numerusform>Imported %n verbs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n か所が辞書と違います（F8 で次へ）</source>
        <translation>
            <numerusform>%n field differs from the lexicon (F8 for the next)</numerusform>
            <numerusform>%n fields differ from the lexicon (F8 for the next)</numerusform>
        </translation>
    </message>
    <message>
        <source>辞書にない動詞です。規則活用と比べました。</source>
        <translation>The lexicon does not know this verb. The forms were compared with the regular rules.</translation>
    </message>
    <message>
        <source>辞書では: %1</source>
        <translation>Lexicon: %1</translation>
    </message>
    <message>
        <source>「%1」を削除しますか？</source>
        <translation>Do you want to delete “%1”?</translation>
    </message>
    <message>
        <source>登録されているすべての活用表を書き出しますか？表示中の活用表だけを書き出しますか？</source>
        <translation>Do you want to export every stored conjugation table, or only the one shown?</translation>
    </message>
    <message>
        <source>すべての活用形</source>
        <translation>All Verbs</translation>
    </message>
    <message>
        <source>この活用形だけ</source>
        <translation>This Verb Only</translation>
    </message>
    <message numerus="yes">
        <source>%n 件の活用形を上書きしました。</source>
        <translation>
            <numerusform>%n verb was overwritten:</numerusform>
            <numerusform>%n verbs were overwritten:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ほかに %n 件</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>Quindara %1
イタリア語動詞の活用表</source>
        <translation>Quindara %1
Conjugation tables of Italian verbs</translation>
    </message>
    <message>
        <source>データファイル: %1</source>
        <translation>Data file: %1</translation>
    </message>
    <message>
        <source>ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)</source>
        <translation>Licence: GNU General Public License 2.0 or later (GPL-2.0-or-later)</translation>
    </message>
    <message>
        <source>表示言語: 日本語</source>
        <translation>Interface language: English</translation>
    </message>
    <message>
        <source>辞書を準備しています…</source>
        <translation>Preparing the dictionary…</translation>
    </message>
    <message numerus="yes">
        <source>%1で %n か所が変わります。上書きしますか？</source>
        <extracomment>%1 is &quot;N 件の活用形&quot; (N verbs); %n the fields that change in them</extracomment>
        <translation>
            <numerusform>%n field of %1 changes. Write over it?</numerusform>
            <numerusform>%n fields of %1 change. Write over them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 件の活用形</source>
        <translation>
            <numerusform>%n verb</numerusform>
            <numerusform>%n verbs</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 — %2: %3 → %4</source>
        <extracomment>a field the import changes: the infinitive, the field&apos;s name, the text stored and the text read</extracomment>
        <translation>%1 — %2: %3 → %4</translation>
    </message>
    <message>
        <source>（空欄）</source>
        <extracomment>an empty field, in the list of what an import changes</extracomment>
        <translation>(empty)</translation>
    </message>
    <message numerus="yes">
        <source>%1、%n 件を読み込みました</source>
        <extracomment>%1 is &quot;N 件を上書きし&quot; (wrote over N verbs)</extracomment>
        <translation>
            <numerusform>%1, read %n</numerusform>
            <numerusform>%1, read %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 件の活用形を上書きしました</source>
        <translation>
            <numerusform>Wrote over %n verb</numerusform>
            <numerusform>Wrote over %n verbs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 件を上書きし</source>
        <translation>
            <numerusform>Wrote over %n verb</numerusform>
            <numerusform>Wrote over %n verbs</numerusform>
        </translation>
    </message>
    <message>
        <source>CSV ファイルの活用形は、登録されている活用形と同じです。</source>
        <translation>The verbs of the CSV file are the same as those stored.</translation>
    </message>
    <message>
        <source>活用形も書き出しますか？
「いいえ」では、活用形を空欄にした練習用のシートを書き出します。</source>
        <translation>Write the forms too?
“No” writes a practice sheet with the forms left blank.</translation>
    </message>
    <message numerus="yes">
        <source>%n つの形は 20 バイトに収まらないので切りました: %1</source>
        <extracomment>%1 lists the forms as the lexicon gives them, separated by commas</extracomment>
        <translation>
            <numerusform>%n form does not fit in 20 bytes and was cut: %1</numerusform>
            <numerusform>%n forms do not fit in 20 bytes and were cut: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>「%1」を削除しますか？ 練習の記録（%n 形）も消えます。</source>
        <extracomment>%1 the infinitive; %n the forms that have a practice history</extracomment>
        <translation>
            <numerusform>Do you want to delete “%1”? Its practice record (%n form) goes too.</numerusform>
            <numerusform>Do you want to delete “%1”? Its practice record (%n forms) goes too.</numerusform>
        </translation>
    </message>
    <message>
        <source>「%1」を削除しました（元に戻せます）</source>
        <translation>Deleted “%1” (it can be undone)</translation>
    </message>
    <message>
        <source>「%1」を元に戻しました</source>
        <translation>Brought “%1” back</translation>
    </message>
    <message>
        <source>削除した活用形を元に戻せません。</source>
        <translation>The deleted verb cannot be brought back.</translation>
    </message>
    <message>
        <source>%1 には別の名前かアクセス制御リストがあるため、削除を元に戻せません。</source>
        <translation>%1 has another name or an access list, so the delete cannot be undone.</translation>
    </message>
    <message>
        <source>Parley の単語帳を読み込めません。
%1</source>
        <translation>Cannot read the Parley vocabulary.
%1</translation>
    </message>
    <message>
        <source>Parley の単語帳に書き込めません。
%1</source>
        <translation>Cannot write the Parley vocabulary.
%1</translation>
    </message>
    <message numerus="yes">
        <source>Parley の単語帳に書き出しました（%n 件）</source>
        <translation>
            <numerusform>Exported to Parley (%n verb)</numerusform>
            <numerusform>Exported to Parley (%n verbs)</numerusform>
        </translation>
    </message>
    <message>
        <source>Anki パッケージに書き込めません。
%1</source>
        <translation>Cannot write the Anki package.
%1</translation>
    </message>
    <message numerus="yes">
        <source>Anki に書き出しました（%n 件）</source>
        <translation>
            <numerusform>Exported to Anki (%n verb)</numerusform>
            <numerusform>Exported to Anki (%n verbs)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 の中断された変更はこのファイルに合わないため、適用せずに %2 として残しました。</source>
        <translation>The interrupted change in %1 does not fit this file; it was not applied and was kept as %2.</translation>
    </message>
    <message>
        <source>%1 の入力は、いまの活用表で始めたものではないため、読まずに %2 として残しました。</source>
        <translation>The edits in %1 were not begun on this conjugation table; they were kept, unread, as %2.</translation>
    </message>
</context>
<context>
    <name>MinimalPairPlan</name>
    <message>
        <source>練習する活用表を読めません。</source>
        <translation>Cannot read the conjugation tables to practise.</translation>
    </message>
</context>
<context>
    <name>ParameterFitting</name>
    <message>
        <source>記憶のパラメータを最適化しています...</source>
        <translation>Optimising the memory parameters...</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>まだ復習が足りません（%n 回）。記憶のパラメータの最適化には約 %1 回の復習が要ります。</source>
        <translation>
            <numerusform>Not enough reviews yet (%n). Optimising the memory parameters takes about %1 reviews.</numerusform>
            <numerusform>Not enough reviews yet (%n). Optimising the memory parameters takes about %1 reviews.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>まだ復習が足りません（%n 回）。今の記憶のパラメータより良い予測にはなりませんでした。</source>
        <translation>
            <numerusform>Not enough reviews yet (%n): no parameters predicted better than the current ones.</numerusform>
            <numerusform>Not enough reviews yet (%n): no parameters predicted better than the current ones.</numerusform>
        </translation>
    </message>
    <message>
        <source>予測の誤差が %1 % 減ります。新しい記憶のパラメータを使いますか？</source>
        <translation>The prediction error falls by %1 %. Use the new memory parameters?</translation>
    </message>
    <message>
        <source>記憶のパラメータは既定のままです。</source>
        <translation>The memory parameters are the defaults.</translation>
    </message>
    <message>
        <source>記憶のパラメータを既定に戻しますか？</source>
        <translation>Restore the default memory parameters?</translation>
    </message>
</context>
<context>
    <name>Practice</name>
    <message>
        <source>新しい練習の記録を始めますか？
読めない記録は消さずに、別の名前にして残します。</source>
        <translation>Start a new practice record?
The unreadable one is not deleted: it is kept under another name.</translation>
    </message>
    <message>
        <source>読めない練習の記録を %1 として残しました。</source>
        <translation>The unreadable practice record has been kept as %1.</translation>
    </message>
    <message>
        <source>前回記録できなかった練習の答えのファイルが壊れています。%1 として残しました。</source>
        <translation>The file of practice answers that could not be recorded last time is damaged. It has been kept as %1.</translation>
    </message>
</context>
<context>
    <name>PracticeChart</name>
    <message>
        <source>%1: この 30 日の答えはありません</source>
        <translation>%1: no answers in the last 30 days</translation>
    </message>
    <message>
        <source>%1: %2 回のうち %3 回まちがい（%4%）</source>
        <translation>%1: %3 wrong out of %2 (%4%)</translation>
    </message>
    <message>
        <source>まちがえた割合（この 30 日）</source>
        <translation>Share of wrong answers (last 30 days)</translation>
    </message>
    <message>
        <source>復習の予定（これからの 14 日）</source>
        <translation>Reviews due (next 14 days)</translation>
    </message>
    <message>
        <source>正解の割合（週ごと）</source>
        <translation>Share of right answers (by week)</translation>
    </message>
</context>
<context>
    <name>PracticeSession</name>
    <message>
        <source>練習する活用表を読めません。</source>
        <translation>Cannot read the conjugation tables to practise.</translation>
    </message>
    <message>
        <source>この問題の活用表が変わりました。もう一度出します。</source>
        <translation>This question’s card has changed. It is asked again.</translation>
    </message>
</context>
<context>
    <name>PracticeStatsWindow</name>
    <message>
        <source>練習の記録</source>
        <translation>Practice Record</translation>
    </message>
    <message>
        <source>記憶のパラメータを最適化(&amp;O)...</source>
        <translation>&amp;Optimise Memory Parameters...</translation>
    </message>
    <message>
        <source>既定に戻す(&amp;D)</source>
        <translation>Restore &amp;Defaults</translation>
    </message>
    <message>
        <source>取り違え</source>
        <extracomment>the part of the practice record that lists the places whose forms the learner mixes up</extracomment>
        <translation>Confusions</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation>(%1)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>この %1 日の取り違えはありません</source>
        <translation>No confusions in the last %1 days</translation>
    </message>
    <message>
        <source>（%1 ほか）</source>
        <extracomment>the verbs a confusion happened in, after the confusion&apos;s line; %1 the infinitives</extracomment>
        <translation>(%1 and others)</translation>
    </message>
    <message>
        <source>この取り違えを練習(&amp;P)</source>
        <translation>&amp;Practise this confusion</translation>
    </message>
</context>
<context>
    <name>PracticeStore</name>
    <message>
        <source>練習の記録を読めません。
%1</source>
        <translation>Cannot read the practice record.
%1</translation>
    </message>
    <message>
        <source>練習の記録に書き込めません。
%1</source>
        <translation>Cannot write the practice record.
%1</translation>
    </message>
    <message>
        <source>読めない練習の記録 %1 を別の名前にできません。
%2</source>
        <translation>Cannot rename the unreadable practice record %1.
%2</translation>
    </message>
    <message>
        <source>%1 は通常のファイルではありません。</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>%1 は別のユーザーのファイルです。</source>
        <translation>%1 belongs to another user.</translation>
    </message>
    <message>
        <source>Quindara の練習の記録ではありません。</source>
        <translation>This is not a Quindara practice record.</translation>
    </message>
    <message>
        <source>新しい版の Quindara で書かれた記録です（版 %1）。</source>
        <translation>The record was written by a newer version of Quindara (version %1).</translation>
    </message>
    <message>
        <source>SQLite の WAL を使えません。</source>
        <translation>SQLite&apos;s write-ahead log cannot be used.</translation>
    </message>
    <message>
        <source>削除をまだ練習の記録に書き込めていません。</source>
        <translation>A delete has not reached the practice record yet.</translation>
    </message>
    <message>
        <source>別のプログラムが練習の記録を使っています。</source>
        <translation>Another program is using the practice record.</translation>
    </message>
</context>
<context>
    <name>PracticeTexts</name>
    <message>
        <source>基本形</source>
        <extracomment>the practice group of a verb&apos;s five principal parts (infinitive, participles, auxiliary, gerund)</extracomment>
        <translation>Principal parts</translation>
    </message>
    <message>
        <source>%1 の形です</source>
        <extracomment>%1: the names of the card&apos;s fields the typed form stands in, joined by the separator below</extracomment>
        <translation>That is the form of %1.</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>the separator between two field names in a list</extracomment>
        <translation>, </translation>
    </message>
    <message>
        <source>カードでは %1、辞書では %2</source>
        <translation>The card has %1, the dictionary %2.</translation>
    </message>
    <message>
        <source>アクセントに注意</source>
        <translation>Mind the accent</translation>
    </message>
    <message>
        <source>アクセントに注意。%1</source>
        <translation>Mind the accent. %1</translation>
    </message>
    <message>
        <source>未回答</source>
        <extracomment>the note beside a form the learner left empty</extracomment>
        <translation>Not answered</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>%1 a tense (or the principal parts), %2 a person (or a principal part&apos;s name)</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 と%2: %n 回（%3 ↔ %4）</source>
        <extracomment>two places of the verbs confused with each other: %1 and %2 the places, %3 and %4 their forms</extracomment>
        <translation>
            <numerusform>%1 and %2: %n time (%3 ↔ %4)</numerusform>
            <numerusform>%1 and %2: %n times (%3 ↔ %4)</numerusform>
        </translation>
    </message>
    <message>
        <source>辞書では %1</source>
        <extracomment>%1: the lexicon&apos;s form, where the learner gave the card&apos;s, which differs from it</extracomment>
        <translation>The dictionary has %1.</translation>
    </message>
    <message>
        <source>主語 %1 はこの形に合いません</source>
        <extracomment>%1: the subject pronoun the learner typed before the form (&quot;io&quot;), which is not the form&apos;s person</extracomment>
        <translation>The subject %1 does not go with this form.</translation>
    </message>
    <message>
        <source>%1。%2</source>
        <extracomment>%1: the note on the subject, %2: the other places of the typed form</extracomment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>再帰代名詞 %1 を忘れずに</source>
        <extracomment>%1: the reflexive pronoun (mi, ti, si, ci, vi) the learner left out</extracomment>
        <translation>Remember the reflexive pronoun %1.</translation>
    </message>
    <message>
        <source>もう一度</source>
        <extracomment>the grade of a form not recalled, as Anki names it</extracomment>
        <translation>Again</translation>
    </message>
    <message>
        <source>難しい</source>
        <extracomment>the grade of a form recalled with difficulty (or with an accent slip), as Anki names it</extracomment>
        <translation>Hard</translation>
    </message>
    <message>
        <source>正解</source>
        <extracomment>the grade of a form recalled, as Anki names it</extracomment>
        <translation>Good</translation>
    </message>
    <message>
        <source>簡単</source>
        <extracomment>the grade of a form recalled at once, as Anki names it</extracomment>
        <translation>Easy</translation>
    </message>
</context>
<context>
    <name>PracticeWindow</name>
    <message>
        <source>活用の練習</source>
        <translation>Conjugation Practice</translation>
    </message>
    <message>
        <source>練習する動詞</source>
        <translation>Verbs to practise</translation>
    </message>
    <message>
        <source>すべての動詞(&amp;A)</source>
        <translation>&amp;All verbs</translation>
    </message>
    <message>
        <source>練習する活用</source>
        <translation>Forms to practise</translation>
    </message>
    <message>
        <source>%1(&amp;%2)</source>
        <translation>%1 (&amp;%2)</translation>
    </message>
    <message>
        <source>1 日の新しい活用(&amp;W)</source>
        <translation>Ne&amp;w groups a day</translation>
    </message>
    <message>
        <source>復習のときに思い出せる見込み(&amp;R)</source>
        <translation>Chance of &amp;recall when a review falls due</translation>
    </message>
    <message>
        <source>始める(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>カードを開く</source>
        <translation>Open the Card</translation>
    </message>
    <message>
        <source>確認(&amp;C)</source>
        <translation>&amp;Check</translation>
    </message>
    <message>
        <source>次へ(&amp;N)</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>閉じる(&amp;X)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>カードの動詞(&amp;D)</source>
        <translation>The verb on the car&amp;d</translation>
    </message>
    <message>
        <source>カードの動詞（%1）(&amp;D)</source>
        <translation>The verb on the car&amp;d (%1)</translation>
    </message>
    <message>
        <source>復習 %1 件・新しい活用 %2 件</source>
        <translation>%1 reviews due · %2 new groups</translation>
    </message>
    <message>
        <source>もう一度・残り %1</source>
        <extracomment>%1: the questions left in this sitting; this one is asked again</extracomment>
        <translation>Again · %1 left</translation>
    </message>
    <message>
        <source>残り %1</source>
        <extracomment>%1: the questions left in this sitting</extracomment>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>1 件は 1 つの動詞の 1 つの時制（6 形、命令法は 5 形）か基本形（4 形）です。</source>
        <translation>A group is one verb’s tense (6 forms, the imperative 5) or its principal parts (4 forms).</translation>
    </message>
    <message>
        <source>%1 を入力（Alt+%2、Shift で大文字）</source>
        <extracomment>%1: an accented letter, %2: its number, for the keys Alt+1 to Alt+6</extracomment>
        <translation>Type %1 (Alt+%2, with Shift for the capital)</translation>
    </message>
    <message>
        <source>練習の記録(&amp;S)</source>
        <translation>Practice &amp;Record</translation>
    </message>
    <message>
        <source>この練習はここまでです。</source>
        <translation>That is the end of this practice.</translation>
    </message>
    <message numerus="yes">
        <source>%n 問に答えました。</source>
        <extracomment>%n: the groups asked in the sitting</extracomment>
        <translation>
            <numerusform>You answered %n question.</numerusform>
            <numerusform>You answered %n questions.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 問に答えました（やり直しは %1 回）。</source>
        <extracomment>%n: the groups asked in the sitting, %1: how often a missed one came back</extracomment>
        <translation>
            <numerusform>You answered %n question (%1 asked again).</numerusform>
            <numerusform>You answered %n questions (%1 asked again).</numerusform>
        </translation>
    </message>
    <message>
        <source>初めの答えで %2 形のうち %1 形が正解でした。</source>
        <extracomment>%1: the forms right at their first answer, %2: the forms answered</extracomment>
        <translation>%1 of %2 forms were right at the first answer.</translation>
    </message>
    <message>
        <source>復習は明日 %1 件、7 日のうちに %2 件です。</source>
        <extracomment>%1: the reviews due by tomorrow, %2: those due within the next seven days</extracomment>
        <translation>Reviews due: %1 by tomorrow, %2 within 7 days.</translation>
    </message>
    <message>
        <source> 日</source>
        <extracomment>after the number of days in a spin box</extracomment>
        <translation> days</translation>
    </message>
    <message>
        <source>復習の間隔の上限(&amp;M)</source>
        <translation>&amp;Maximum interval between reviews</translation>
    </message>
    <message>
        <source>聞き取り: 読み上げる形を聞いて書く(&amp;H)</source>
        <translation>Dictation: &amp;hear each form and write it</translation>
    </message>
    <message>
        <source>答え合わせで読み上げる(&amp;O)</source>
        <translation>Say the right f&amp;orms at the check</translation>
    </message>
    <message>
        <source>確認のあと、違っていた答えの正しい形を読み上げます</source>
        <translation>After the check, says the right form of each wrong answer</translation>
    </message>
    <message>
        <source>聞く</source>
        <extracomment>a button that says a form aloud</extracomment>
        <translation>Hear</translation>
    </message>
    <message>
        <source>もう一度聞く(&amp;P)</source>
        <translation>&amp;Play again</translation>
    </message>
    <message>
        <source>書いている形をもう一度読み上げます（空の欄で Space）</source>
        <translation>Says the form being written again (Space in an empty field)</translation>
    </message>
    <message>
        <source>音声の出力先がないため、今は読み上げが聞こえません。</source>
        <translation>There is no sound output, so nothing can be heard now.</translation>
    </message>
    <message>
        <source>ゆっくりもう一度聞く（Ctrl+Space）</source>
        <translation>Hear it again, slower (Ctrl+Space)</translation>
    </message>
    <message>
        <source>正しい形を聞く（Ctrl+Space）</source>
        <translation>Hear the right form (Ctrl+Space)</translation>
    </message>
    <message>
        <source>音声の出力先がないため、聞き取りの形が聞こえません。</source>
        <translation>There is no sound output, so the dictation&apos;s forms cannot be heard.</translation>
    </message>
    <message>
        <source>練習する複合時制</source>
        <translation>Compound tenses to practise</translation>
    </message>
    <message>
        <source>%1 と%2の形が違う動詞がありません。</source>
        <extracomment>%1 and %2: the two places of a confusion, as in &quot;直説法（未来） noi&quot;</extracomment>
        <translation>No verb has different forms for %1 and %2.</translation>
    </message>
    <message>
        <source>%1 と%2の今日の練習はもうありません。</source>
        <translation>Nothing more of %1 and %2 to practise today.</translation>
    </message>
</context>
<context>
    <name>RecordController</name>
    <message>
        <source>[新規登録]</source>
        <translation>[New entry]</translation>
    </message>
</context>
<context>
    <name>SearchResultsModel</name>
    <message>
        <source>番号</source>
        <extracomment>column heading: the number of the verb&apos;s record</extracomment>
        <translation>No.</translation>
    </message>
    <message>
        <source>動詞（不定形）</source>
        <translation>Infinitive</translation>
    </message>
    <message>
        <source>項目</source>
        <extracomment>column heading: the card&apos;s field the text was found in, such as &quot;Past participle&quot;</extracomment>
        <translation>Field</translation>
    </message>
    <message>
        <source>活用形</source>
        <extracomment>column heading: the verb form found</extracomment>
        <translation>Form</translation>
    </message>
    <message numerus="yes">
        <source>ほかに %n 件あります</source>
        <translation>
            <numerusform>%n more match</numerusform>
            <numerusform>%n more matches</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 — %2（規則活用）</source>
        <extracomment>a search row for a verb the lexicon lacks, whose forms the regular rules made: infinitive, field</extracomment>
        <translation>%1 — %2 (regular rules)</translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>活用形の検索</source>
        <translation>Find Forms</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>SheetCommands</name>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>Speaker</name>
    <message>
        <source>音声の出力先がないため読み上げられません</source>
        <translation>No sound output: forms cannot be spoken</translation>
    </message>
    <message>
        <source>音声の出力先がこの音声の形式に対応していません</source>
        <translation>The sound output does not take the speech&apos;s format</translation>
    </message>
    <message>
        <source>音声を出力できません</source>
        <translation>The sound output failed</translation>
    </message>
</context>
<context>
    <name>SpeechEngine</name>
    <message>
        <source>espeak-ng のイタリア語の音声データがありません</source>
        <translation>espeak-ng&apos;s Italian voice data is missing</translation>
    </message>
</context>
<context>
    <name>StepProgress</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>操作が許可されていません</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>ファイルまたはディレクトリがありません</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>入出力エラーです</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>デバイスまたはアドレスがありません</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>ファイル記述子が不正です</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>リソースが一時的に使えません</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>許可がありません</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>デバイスまたはリソースが使用中です</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>ファイルがすでにあります</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>ディレクトリではありません</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>ディレクトリです</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>引数が無効です</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>テキストファイルが使用中です</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>デバイスに空き領域がありません</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>読み込み専用のファイルシステムです</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>シンボリックリンクをたどりすぎました</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>ディスク使用量の制限を超えました</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>ファイルハンドルが古くなっています</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>システムコールが中断されました</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>別のデバイスをまたぐリンクです</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>そのようなデバイスはありません</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>システム全体で開いているファイルが多すぎます</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>パイプが壊れています</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>この機能は実装されていません</source>
        <translation>Function not implemented</translation>
    </message>
    <message>
        <source>ディレクトリが空ではありません</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>この操作には対応していません</source>
        <translation>Operation not supported</translation>
    </message>
</context>
<context>
    <name>TableWindow</name>
    <message>
        <source>活用一覧表</source>
        <translation>Verb List</translation>
    </message>
</context>
<context>
    <name>TenseChoiceDialog</name>
    <message>
        <source>Anki に書き出す時制</source>
        <translation>Tenses to Export to Anki</translation>
    </message>
    <message>
        <source>書き出す時制を選んでください。</source>
        <translation>Choose the tenses to export.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
