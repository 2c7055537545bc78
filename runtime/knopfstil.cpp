#include "runtime/knopfstil.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOptionComplex>
#include <qdrawutil.h>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include "runtime/fenster.h"

namespace felmor {

namespace {

constexpr int kEinzug = 4;      // pixels from a push button's edge to its focus frame
constexpr int kTitelEinzug = 8;  // pixels from a group's edge to its caption
constexpr int kTitelLuecke = 2;  // the gap in the frame's line on each side of the caption

// A group box with a caption and no check box, which the style draws as Windows does.
const QStyleOptionGroupBox* beschriftete_gruppe(QStyle::ComplexControl element,
                                                const QStyleOptionComplex* option) {
    const auto* gruppe = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (element != QStyle::CC_GroupBox || gruppe == nullptr || gruppe->text.isEmpty() ||
        (gruppe->subControls & QStyle::SC_GroupBoxCheckBox))
        return nullptr;
    return gruppe;
}

class Knopfstil : public QProxyStyle {
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        nimm_vorlagenschrift(widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        const auto* knopf = qstyleoption_cast<const QStyleOptionButton*>(option);
        const bool eigener_rahmen =
            knopf != nullptr && (element == CE_PushButton || element == CE_RadioButton);
        if (!eigener_rahmen || !(option->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        // The style's own mark of the focus looks like the default button's; the button
        // is drawn without it, and the dotted frame marks the focus.
        QStyleOptionButton ohne = *knopf;
        ohne.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &ohne, p, widget);
        const QRect rahmen =
            element == CE_PushButton
                ? option->rect.adjusted(kEinzug, kEinzug, -kEinzug - 1, -kEinzug - 1)
                : subElementRect(SE_RadioButtonFocusRect, option, widget).adjusted(0, 0, -1, -1);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(rahmen);
        p->restore();
    }

    // A group box's caption stands in the top line of its frame, as Windows draws it, not
    // above the frame.
    QRect subControlRect(ComplexControl element, const QStyleOptionComplex* option,
                         SubControl teil, const QWidget* widget) const override {
        const QStyleOptionGroupBox* gruppe = beschriftete_gruppe(element, option);
        if (gruppe == nullptr) return QProxyStyle::subControlRect(element, option, teil, widget);
        const QFontMetrics& fm = gruppe->fontMetrics;
        const QRect& r = gruppe->rect;
        switch (teil) {
            case SC_GroupBoxFrame:
                return r.adjusted(0, fm.height() / 2, 0, 0);
            case SC_GroupBoxLabel:
                return QRect(r.left() + kTitelEinzug - kTitelLuecke, r.top(),
                             fm.size(Qt::TextShowMnemonic, gruppe->text).width() + 2 * kTitelLuecke,
                             fm.height())
                    .intersected(r);
            case SC_GroupBoxContents:
                return r.adjusted(2, fm.height(), -2, -2);
            default:
                return QProxyStyle::subControlRect(element, option, teil, widget);
        }
    }

    void drawComplexControl(ComplexControl element, const QStyleOptionComplex* option,
                            QPainter* p, const QWidget* widget) const override {
        const QStyleOptionGroupBox* gruppe = beschriftete_gruppe(element, option);
        if (gruppe == nullptr) {
            QProxyStyle::drawComplexControl(element, option, p, widget);
            return;
        }
        // The etched frame, the caption on the window's colour over its line.
        const QRect rahmen = subControlRect(element, option, SC_GroupBoxFrame, widget);
        const QRect titel = subControlRect(element, option, SC_GroupBoxLabel, widget);
        qDrawShadeRect(p, rahmen, gruppe->palette, true, 1, 0);
        p->fillRect(titel, gruppe->palette.window());
        drawItemText(p, titel, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic,
                     gruppe->palette, gruppe->state & State_Enabled, gruppe->text,
                     QPalette::WindowText);
    }
};

}  // namespace

void setze_knopfstil() {
    // Over the style Qt chose (or the one the user named); the proxy takes it over.
    QApplication::setStyle(new Knopfstil(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace felmor
