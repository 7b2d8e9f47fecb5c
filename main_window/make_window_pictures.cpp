// Writes the window's pictures (the status bitmaps and the window icon) as
// C++ arrays of the pixels a QPixmap of each file holds, for the window to
// build them from memory. Qt reads an image file through its image reader,
// which first looks through every image format plugin installed: that cost
// is paid here, at build time, instead of at every start.
//
//   make_window_pictures OUTPUT.inc NAME=FILE...
//
// For each NAME, kNamePixels (the rows top to bottom) and
// `constexpr WindowPicture kName{width, height, has_alpha, kNamePixels}`,
// a type the file that includes the output defines; the pixels are in
// QImage::Format_ARGB32_Premultiplied where has_alpha, else
// QImage::Format_RGB32.
#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void WritePicture(std::ofstream& output, const std::string& name, const QImage& read) {
  const bool alpha = read.hasAlphaChannel();
  // The formats a QPixmap of the file holds on a true-colour screen.
  const QImage image =
      read.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  output << "constexpr uint32_t k" << name << "Pixels[] = {\n";
  char word[16];
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(row[x]));
      output << word << ((x + 1) % 8 == 0 || x + 1 == image.width() ? "\n" : " ");
    }
  }
  output << "};\n"
         << "constexpr WindowPicture k" << name << "{" << image.width() << ", " << image.height()
         << ", " << (alpha ? "true" : "false") << ", k" << name << "Pixels};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_window_pictures OUTPUT NAME=FILE...\n";
    return 2;
  }
  std::ofstream output(argv[1], std::ios::binary | std::ios::trunc);
  output << "// Made at build time by make_window_pictures; do not edit.\n";
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::cerr << "make_window_pictures: not NAME=FILE: " << argument << "\n";
      return 2;
    }
    const std::string file = argument.substr(equals + 1);
    const QImage image(QString::fromLocal8Bit(file.c_str()));
    if (image.isNull()) {
      std::cerr << "make_window_pictures: cannot read " << file << "\n";
      return 1;
    }
    WritePicture(output, argument.substr(0, equals), image);
  }
  output.close();
  if (!output) {
    std::cerr << "make_window_pictures: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
