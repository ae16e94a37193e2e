#pragma once

#include "volume/pdfcontent.h"

#include <QString>

#include <optional>

class DepthChart;
class QWidget;
class Services;

// "Save as PDF..." of a window, in two steps so that nothing is drawn for a cancelled dialog: the
// file, asked for through the services with the report's base name proposed in its folder
// (nullopt on a cancel), and then the report written into it with the chart on the paper of the
// user's locale, whole or not at all. A failed write shows its message through the services and gives false.
std::optional<QString> askPdfFile(QWidget *parent, Services &services, const QString &reportPath);
bool writePdfReport(QWidget *parent, Services &services, const QString &path, const PdfReport &report,
                    const DepthChart *chart);
