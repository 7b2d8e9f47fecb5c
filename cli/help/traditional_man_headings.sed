# The Chinese manual page's headings, which help2man words in simplified
# Chinese only, in traditional characters for the zh_TW page.
/^\.\(SH\|TH\) /{
  s/名称/名稱/
  s/选项/選項/
  s/示例/範例/
  s/版权/版權/
  s/用户命令/使用者命令/
}
