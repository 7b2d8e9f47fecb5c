#include "main_window/failure_reason.h"

#include <QStringList>

#include <cerrno>

namespace s13pk {
namespace {

struct SystemReason {
  int system_error;
  const char* text;
};

constexpr SystemReason kSystemReasons[] = {
    {ENOENT, "文件不存在"},
    {ENOTDIR, "文件所在的資料夾不存在"},
    {EACCES, "沒有存取這個文件的權限"},
    {EPERM, "沒有存取這個文件的權限"},
    {EROFS, "文件所在的磁碟是唯讀的，不能寫入"},
    {EISDIR, "這是資料夾，不是文件"},
    {ENOSPC, "磁碟已滿"},
#ifdef EDQUOT  // Windows has no quota errno: its quota failure is a full disk
    {EDQUOT, "磁碟已滿（超出配額）"},
#endif
    {EIO, "磁碟讀寫錯誤"},
    {EWOULDBLOCK, "文件被其他程式鎖定，請稍後再試"},
};

const char* ChineseCause(const Error& error) {
  if (error.kind == ErrorKind::kNotRegularFile) return "這不是普通文件（可能是裝置或管道）";
  for (const SystemReason& known : kSystemReasons) {
    if (error.system_error != 0 && known.system_error == error.system_error) return known.text;
  }
  return nullptr;
}

// What a failed save did to the file.
QString WhatReachedTheFile(const Error& error) {
  if (error.maybe_not_on_disk) return QStringLiteral("（保存的文字可能沒有全部寫進磁碟）");
  if (!error.written_before_failure) return QString();
  if (error.written_before_failure->empty()) return QStringLiteral("（文件沒有被改動）");
  QStringList runs;
  for (const PositionRange& run : *error.written_before_failure) {
    runs << QStringLiteral("%1-%2").arg(run.first).arg(run.last);
  }
  return QStringLiteral("（第 %1 位元組已經寫入）").arg(runs.join(QStringLiteral(", ")));
}

}  // namespace

QString FailureReasonText(const Error& error) {
  const char* chinese = ChineseCause(error);
  if (!chinese) return QString::fromStdString(error.reason);
  return QString::fromUtf8(chinese) + WhatReachedTheFile(error);
}

}  // namespace s13pk
