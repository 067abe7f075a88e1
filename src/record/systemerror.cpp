// SPDX-License-Identifier: GPL-2.0-or-later
#include "systemerror.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>
#include <cstring>

namespace {

// Words an errno in the program's language. text() searches a constant table that pairs errno
// values with strings marked for translation, and translates the match at the moment of the call.
// deviceText() decides whether a device's message is just Qt's wording of that errno and, if so,
// sends it through text(). No result is kept between calls, so the wording follows the translators
// installed at that time.
struct Reason {
    int error;
    const char* text;
};

// The reasons a file of the program can meet; any other is the C library's own, the one text not translated.
constexpr Reason Reasons[] = {
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "操作が許可されていません")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "ファイルまたはディレクトリがありません")},
    {EINTR, QT_TRANSLATE_NOOP("SystemError", "システムコールが中断されました")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "入出力エラーです")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemError", "デバイスまたはアドレスがありません")},
    {EBADF, QT_TRANSLATE_NOOP("SystemError", "ファイル記述子が不正です")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemError", "リソースが一時的に使えません")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemError", "メモリが足りません")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "許可がありません")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "デバイスまたはリソースが使用中です")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemError", "ファイルがすでにあります")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemError", "別のデバイスをまたぐリンクです")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemError", "そのようなデバイスはありません")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "ディレクトリではありません")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "ディレクトリです")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemError", "引数が無効です")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemError", "システム全体で開いているファイルが多すぎます")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemError", "開いているファイルが多すぎます")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SystemError", "テキストファイルが使用中です")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemError", "ファイルが大きすぎます")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "デバイスに空き領域がありません")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "読み込み専用のファイルシステムです")},
    {EPIPE, QT_TRANSLATE_NOOP("SystemError", "パイプが壊れています")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "ファイル名が長すぎます")},
    {ENOSYS, QT_TRANSLATE_NOOP("SystemError", "この機能は実装されていません")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemError", "ディレクトリが空ではありません")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "シンボリックリンクをたどりすぎました")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "ディスク使用量の制限を超えました")},
    {EOPNOTSUPP, QT_TRANSLATE_NOOP("SystemError", "この操作には対応していません")},
    {ESTALE, QT_TRANSLATE_NOOP("SystemError", "ファイルハンドルが古くなっています")},
};

} // namespace

// QT_TRANSLATE_NOOP merely marks the strings for extraction, so the lookup has to happen here,
// under the same context name; with no translation installed, the Japanese source text itself
// comes back.
QString SystemError::text(int error)
{
    for (const Reason& reason : Reasons) {
        if (reason.error == error)
            return QCoreApplication::translate("SystemError", reason.text);
    }
    // strerror answers in the locale's encoding, from a buffer a later call may overwrite; the
    // QString is a copy of its own.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString SystemError::deviceText(const QIODevice& device, int error)
{
    // Qt words errno in the C library's English; a text of its own (a device not open) it translates itself.
    const QString given = device.errorString();
    // Equality with qt_error_string(error) is the sign that the device passes on a system reason.
    // With ENOSPC and a message about a device that is not open, the texts differ and the device's
    // own stands, as it does for error 0.
    return error != 0 && given == qt_error_string(error) ? text(error) : given;
}
