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
inline const QString CannotConjugate = QStringLiteral("規則活用を作れない動詞です。");
inline const QString SaveEdits = QStringLiteral("変更を保存しますか？");
} // namespace Messages
