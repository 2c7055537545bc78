#include "support/antworten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include "runtime/fenster.h"

namespace testing_felmor {

Antworten::Antworten() {
    felmor::setze_antworter([this](QDialog* d) {
        Gezeigt g;
        g.klasse = d->metaObject()->className();
        g.titel = d->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(d))
            g.text = box->text();
        else if (auto* l = d->findChild<QLabel*>(QStringLiteral("Label1")))
            g.text = l->text();
        gezeigt.push_back(g);
        if (aktionen_.empty()) {
            ++unerwartet;
            ADD_FAILURE() << "unexpected window " << g.klasse << ": " << g.titel.toStdString()
                          << " / " << g.text.toStdString();
            d->done(QDialog::Rejected);
            return;
        }
        Aktion a = std::move(aktionen_.front());
        aktionen_.pop_front();
        a(d);
    });
}

Antworten::~Antworten() {
    felmor::setze_antworter({});
    EXPECT_TRUE(aktionen_.empty()) << aktionen_.size() << " queued answers were not used";
}

Antworten& Antworten::dann(Aktion aktion) {
    aktionen_.push_back(std::move(aktion));
    return *this;
}

Antworten& Antworten::klick(const char* button) {
    std::string name = button;
    return dann([name](QDialog* d) { klicke(d, name.c_str()); });
}

Antworten& Antworten::taste(int key) {
    return dann([key](QDialog* d) { druecke(d, key); });
}

void Antworten::klicke(QDialog* d, const char* button) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) {
        for (auto* b : box->buttons())
            if (b->text() == QString::fromUtf8(button) || std::string(button) == "OK") {
                b->click();
                return;
            }
    }
    auto* b = d->findChild<QAbstractButton*>(QString::fromUtf8(button));
    if (b == nullptr) {
        ADD_FAILURE() << "no button " << button << " in " << d->metaObject()->className();
        d->done(QDialog::Rejected);
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
}

void Antworten::druecke(QDialog* d, int key) {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr || w->window() != d) w = d;
    QTest::keyClick(w, static_cast<Qt::Key>(key));
}

}  // namespace testing_felmor
