#include "plot/comparison_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plot/comparison_charts.h"

namespace kinevar {

ComparisonWindow::ComparisonWindow(const ComparedBases& compared, QWidget* parent)
    : QWidget(parent, Qt::Window), tabs_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("comparisonWindow"));
    setWindowTitle(QStringLiteral("Comparaison de %1 %2")
                       .arg(compared.comparison.names.size())
                       .arg(QString::fromStdString(compared.comparison.kind)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    for (ChartPage* page : makeComparisonPages(compared)) tabs_->addTab(page, page->title());
    auto* table = new QPlainTextEdit(QString::fromStdString(comparisonText(compared.comparison)));
    table->setObjectName(QStringLiteral("comparisonTable"));
    table->setReadOnly(true);
    table->setLineWrapMode(QPlainTextEdit::NoWrap);
    table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tabs_->addTab(table, QStringLiteral("Chiffres"));
    resize(1100, 800);
}

}  // namespace kinevar
