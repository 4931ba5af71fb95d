// Printing page images: each page image file is replayed onto the printer as one sheet, in
// order, with its top-left corner at the sheet's (the layouts measure from the sheet's edge).
#pragma once

#include <QPrinter>
#include <string>
#include <vector>

#include "runtime/print_result.h"

namespace rt::qt {

// Prints the files as one job on the printer as it is set up (a printer, or a PDF file). Every
// file is read before anything is printed, so a page that cannot be read prints nothing. A PDF
// file is readable by its owner alone, and replaces a file of its name only once it is whole.
PrintResult printPageImages(QPrinter& printer, const std::vector<std::string>& files);

}  // namespace rt::qt
