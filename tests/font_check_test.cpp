// The warning for a system without a Chinese font. ctest runs this twice:
// with the system's fonts, and with S13PK_FONTS_HIDDEN set and fontconfig
// pointed at a folder without fonts.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "main_window/font_check.h"
#include "main_window/forms_runtime.h"

using namespace s13pk;

class FontCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void warnsOnceWhenNoFontCoversTheCaptions();
  void warningIsReadableWithoutAChineseFont();
};

void FontCheckTest::warnsOnceWhenNoFontCoversTheCaptions() {
  const bool fonts_hidden = qEnvironmentVariableIsSet("S13PK_FONTS_HIDDEN");
  QCOMPARE(ChineseFontInstalled(), !fonts_hidden);
  QStringList prompts;
  QList<int> styles;
  SetMessageBoxPresenter([&](QWidget*, const QString& prompt, int style, const QString&) {
    prompts << prompt;
    styles << style;
    return kAnswerOk;
  });
  QWidget window;
  QCOMPARE(WarnIfNoChineseFont(&window), fonts_hidden);
  SetMessageBoxPresenter({});
  QCOMPARE(prompts, fonts_hidden ? QStringList{MissingChineseFontMessage()} : QStringList{});
  // Its one button is captioned in English too.
  QCOMPARE(styles,
           fonts_hidden ? QList<int>{kStyleExclamation + kStyleEnglishButton} : QList<int>{});
}

void FontCheckTest::warningIsReadableWithoutAChineseFont() {
  const QString message = MissingChineseFontMessage();
  for (const QChar c : message) QVERIFY2(c.unicode() < 0x80, qPrintable(message));
  QVERIFY(message.contains(QStringLiteral("apt-get install fonts-wqy-microhei")));
  QVERIFY(message.contains(QStringLiteral("zhongwen")));
}

QTEST_MAIN(FontCheckTest)
#include "font_check_test.moc"
