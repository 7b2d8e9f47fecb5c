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

struct DisturbanceWords {
  Disturbance disturbance;
  const char* text;  // for kResized, %1 and %2 are the sizes before and after
};

constexpr DisturbanceWords kDisturbances[] = {
    {Disturbance::kRemoved,
     "保存時，另一個程式刪除或改名了這個文件：文字寫進了已不在這個路徑上的文件"},
    {Disturbance::kReplaced,
     "保存時，另一個程式用別的文件取代了這個文件：文字寫進了被取代的文件，而不是現在這個路徑上"
     "的文件"},
    {Disturbance::kResized,
     "保存時，另一個程式改變了文件的大小（原為 %1 位元組，後為 %2 位元組）：文件裡沒有保存的文字"},
    {Disturbance::kRewritten, "保存時，另一個程式改動了這個文件：文件裡沒有保存的文字"},
};

// What another program did to the file while a save wrote it; null for
// none.
QString DisturbanceText(const Error& error) {
  for (const DisturbanceWords& words : kDisturbances) {
    if (words.disturbance != error.disturbance) continue;
    const QString text = QString::fromUtf8(words.text);
    if (error.disturbance != Disturbance::kResized) return text;
    return text.arg(error.size_when_locked).arg(error.size_after_writes);
  }
  return QString();
}

// The cause in Chinese; null for a cause the window does not word.
QString ChineseCause(const Error& error) {
  if (error.kind == ErrorKind::kNotRegularFile) {
    return QStringLiteral("這不是普通文件（可能是裝置或管道）");
  }
  if (const QString disturbed = DisturbanceText(error); !disturbed.isNull()) return disturbed;
  if (error.write_took_nothing) return QStringLiteral("磁碟沒有寫入任何位元組");
  for (const SystemReason& known : kSystemReasons) {
    if (error.system_error != 0 && known.system_error == error.system_error) {
      return QString::fromUtf8(known.text);
    }
  }
  return QString();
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
  const QString chinese = ChineseCause(error);
  if (chinese.isNull()) return QString::fromStdString(error.reason);
  return chinese + WhatReachedTheFile(error);
}

}  // namespace s13pk
