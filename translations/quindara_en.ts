<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>CardWindow</name>
    <message>
        <source>最初の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最後の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辞書では: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形登録</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CsvCommands</name>
    <message>
        <source>CSV ファイル (*.csv);;すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV に書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV ファイルに書き出しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV から読み込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV ファイルを調べています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 に書き込んでいます…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldHeadings</name>
    <message>
        <source>不定法</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>動詞（不定形）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>過去分詞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>現在分詞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>助動詞</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ジェルンディオ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ジェルン    デイオ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直説法（現在）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直説法（半過去）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直説法（未来）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接続法（現在）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接続法（半過去）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条件法（現在）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直説法（遠過去）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令法</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportReportDialog</name>
    <message>
        <source>CSV から読み込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の行と欄に問題があります。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>活用形一覧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形登録</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quindara の紋章</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形の番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV に書き出す(&amp;E)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV から読み込む(&amp;I)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF に書き出す(&amp;D)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる(&amp;W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>挿入(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形登録(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用を入力(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用を確認(&amp;K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動(&amp;M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最初の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最後の活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形一覧(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形表示(&amp;C)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索(&amp;F)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quindara について(&amp;A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quindara&#x3000;Ver.%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示中の活用形 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>データがありません。新しく活用表を作ります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先頭のデータです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しく活用表を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しく活用形を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を開けません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>別の Quindara がこのファイルを使っています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 に書き込めません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用表は 32767 件までしか登録できません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用を作れない動詞です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>イタリア語の辞書が見つかりません。規則活用だけを入力します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>辞書と同じです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV ファイルに書き込めません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV ファイルを読み込めません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV ファイルに読み込む行がありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n 件を読み込みます。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>問題のある欄を切り詰めて読み込みますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目: 欄が %2 あります。54 番目からの欄は読み込みません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目 %2 列（%3）: 20 バイトに収まりません。「%4」が残ります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目 %2 列（%3）: 「%4」は保存できず、「?」になります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目から %2 行: 活用表は 32767 件までしか登録できないため、読み込みません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>ほかに %n 件の問題があります。</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>PDF ファイルに書き込めません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>登録されているすべての活用表を書き出しますか？
「いいえ」では表示中の活用表だけを書き出します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷できません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を読めません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 は通常のファイルではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 は別のユーザーのファイルです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 が別のファイルに置き換えられました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 の中断された保存を完了できません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を空にできません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 に書き込めません。この活用表は変わったかもしれません。次に起動するまでに元に戻します。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コードページ 932 の文字変換を使えません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 はまだ登録されていません。新しく登録しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quindara %1
イタリア語動詞の活用表

データファイル: %2

ライセンス: GNU General Public License 2.0 以降 (GPL-2.0-or-later)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存されていない入力があります。復元しますか？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordController</name>
    <message>
        <source>[新規登録]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchResultsModel</name>
    <message>
        <source>番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>動詞（不定形）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>項目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>活用形</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>ほかに %n 件あります</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>活用形の検索</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetCommands</name>
    <message>
        <source>PDF ファイル (*.pdf);;すべてのファイル (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF に書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF ファイルに書き出しています…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StepProgress</name>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>操作が許可されていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルまたはディレクトリがありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入出力エラーです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デバイスまたはアドレスがありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル記述子が不正です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リソースが一時的に使えません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>許可がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デバイスまたはリソースが使用中です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルがすでにあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディレクトリではありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディレクトリです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>引数が無効です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストファイルが使用中です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デバイスに空き領域がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込み専用のファイルシステムです</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>シンボリックリンクをたどりすぎました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ディスク使用量の制限を超えました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルハンドルが古くなっています</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableWindow</name>
    <message>
        <source>活用一覧表</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
