/*
 * Builds a small dialog of fixed size, all of it in the constructor. Helpers create and measure
 * plain-text labels, and a TAnchorLayout puts each control at its pixel rectangle. The order
 * matters: the font is set first, then the controls get their text, and only then are they placed,
 * because the label rectangles come from size hints. The controls are children of the dialog,
 * which deletes them.
 */
#include "AboutForms.h"

#include "Anchors.h"
#include "AppIcon.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Both the layout's design size and the final window size, so the controls stay at the rectangles
// given below. The memo, for example, ends at 12 + 319 = 331, leaving 14 pixels on the right.
constexpr QSize ClientSize(345, 218);

// Decoded with fromLatin1, so the text must stay within Latin-1. Adjacent literals join into one
// paragraph that the memo wraps; only \n starts a new line. The Version label repeats the number,
// so change both together.
const char* const LicenceNotice =
    "Verbilo 1.1.2\n"
    "Copyright (c) the Verbilo authors\n"
    "\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files (the \"Software\"), to deal in the Software "
    "without restriction, including without limitation the rights to use, copy, modify, "
    "merge, publish, distribute, sublicense, and/or sell copies of the Software, and to "
    "permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n"
    "\n"
    "The above copyright notice and this permission notice shall be included in all copies "
    "or substantial portions of the Software.\n"
    "\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
    "PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT "
    "HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF "
    "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR "
    "THE USE OR OTHER DEALINGS IN THE SOFTWARE.\n";

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Keeps Qt from detecting rich text, so markup characters in a translation appear as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// An address shown in blue that does nothing when clicked.
QLabel* MakeAddress(const char* name, const QString& address, QWidget* parent) {
    QLabel* label = MakeLabel(name, address, parent);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(colours);
    return label;
}

// Left and top of a label that is as large as its text.
QRect At(QLabel* label, int left, int top) {
    // The hint reflects the label's font and text at this moment; changing either afterwards would
    // leave the rectangle at the old size.
    return QRect(QPoint(left, top), label->sizeHint());
}

} // namespace

TAboutForm::TAboutForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(tr("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A dialog is a window and does not inherit its parent's font by itself. Without an owner the
    // default font stays.
    if (owner) {
        setFont(owner->font());
    }
    auto* layout = new TAnchorLayout(this, ClientSize);

    ProgramIcon = MakeLabel("ProgramIcon", QString(), this);
    ProgramIcon->setPixmap(AppIcon().pixmap(32, 32));
    ProductName = MakeLabel("ProductName", QStringLiteral("Verbilo"), this);
    Version = MakeLabel("Version", QStringLiteral("1.1.2"), this);
    Comments =
        MakeLabel("Comments", tr("A translator for the languages of a PHP web forum"), this);
    ForumSiteLbl = MakeLabel("ForumSiteLbl", tr("forum site"), this);
    ForumAddressLbl =
        MakeAddress("ForumAddressLbl", QStringLiteral("https://forum.example.org"), this);
    ProjectSiteLbl = MakeLabel("ProjectSiteLbl", tr("project site"), this);
    ProjectAddressLbl =
        MakeAddress("ProjectAddressLbl", QStringLiteral("https://verbilo.example.org"), this);
    LicenceMemo = new QPlainTextEdit(this);
    LicenceMemo->setObjectName(QStringLiteral("LicenceMemo"));
    LicenceMemo->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own and would overwrite
    // these.
    LicenceMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LicenceMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    LicenceMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LicenceMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LicenceMemo->setTabChangesFocus(true);
    LicenceMemo->setPlainText(QString::fromLatin1(LicenceNotice));
    CloseBtn = new QPushButton(tr("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    layout->Place(ProgramIcon, QRect(12, 10, 32, 32));
    layout->Place(ProductName, At(ProductName, 51, 16));
    layout->Place(Version, At(Version, 127, 16));
    layout->Place(Comments, At(Comments, 14, 46));
    layout->Place(ForumSiteLbl, At(ForumSiteLbl, 12, 65));
    // Starts at a fixed 70, whatever the width of the caption at 12, so a translated caption has
    // 58 pixels before it reaches the address.
    layout->Place(ForumAddressLbl, At(ForumAddressLbl, 70, 65));
    layout->Place(ProjectSiteLbl, At(ProjectSiteLbl, 12, 81));
    layout->Place(ProjectAddressLbl, At(ProjectAddressLbl, 70, 81));
    layout->Place(LicenceMemo, QRect(12, 99, 319, 84));
    layout->Place(CloseBtn, QRect(7, 192, 75, 21));
    // The memo was created before the button, so without this call Tab would visit it first.
    setTabOrder(CloseBtn, LicenceMemo);
    CloseBtn->setFocus();
    // A dialog border that cannot be resized.
    setFixedSize(ClientSize);
}
