#include "main_window/failure_reason.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <string>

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

// The core words a special file (a device, a pipe) without an errno.
constexpr std::string_view kNotRegularFile = "not a regular file";
const char kNotRegularFileText[] = "這不是普通文件（可能是裝置或管道）";

const char* ChineseForSystemError(int system_error) {
  for (const SystemReason& known : kSystemReasons) {
    if (known.system_error == system_error) return known.text;
  }
  return nullptr;
}

// Without an errno, the system's message inside the reason says which it was.
const char* ChineseForReasonText(std::string_view reason) {
  if (reason.find(kNotRegularFile) != std::string_view::npos) return kNotRegularFileText;
  for (const SystemReason& known : kSystemReasons) {
    if (reason.find(std::strerror(known.system_error)) != std::string_view::npos) {
      return known.text;
    }
  }
  return nullptr;
}

// What a failed save says of the bytes it had already written.
QString WhatReachedTheFile(const QString& reason) {
  static const QRegularExpression written(
      QStringLiteral("positions ([0-9, -]+) had already been written"));
  if (const QRegularExpressionMatch match = written.match(reason); match.hasMatch()) {
    return QStringLiteral("（第 %1 位元組已經寫入）").arg(match.captured(1));
  }
  if (reason.contains(QStringLiteral("no byte of the file was changed"))) {
    return QStringLiteral("（文件沒有被改動）");
  }
  if (reason.contains(QStringLiteral("may not all have reached the disk"))) {
    return QStringLiteral("（保存的文字可能沒有全部寫進磁碟）");
  }
  return QString();
}

}  // namespace

QString FailureReasonText(int system_error, std::string_view reason) {
  const char* chinese = system_error != 0 ? ChineseForSystemError(system_error) : nullptr;
  if (!chinese) chinese = ChineseForReasonText(reason);
  const QString english = QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
  if (!chinese) return english;
  return QString::fromUtf8(chinese) + WhatReachedTheFile(english);
}

}  // namespace s13pk
