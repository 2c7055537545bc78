// The fonts the windows are drawn with and the language of Qt's own dialogs: the same on every
// system, from the system's files or from those the program carries (Windows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include "runtime/fenster.h"

namespace {

struct Fall {
    const char* vorlage;
    bool fett, kursiv;
    const char* schrift;
};

TEST(Schriften, TheLayoutsFontsAreDrawnWithTheSameFamiliesEverywhere) {
    const Fall faelle[] = {
        {"MS Sans Serif", false, false, "Liberation Sans"},
        {"MS Sans Serif", true, false, "Liberation Sans"},
        {"Arial", false, false, "Liberation Sans"},
        {"Arial", true, false, "Liberation Sans"},
        {"Lucida Console", false, false, "DejaVu Sans Mono"},
        {"Lucida Console", false, true, "DejaVu Sans Mono"},  // lines of a list in italics
    };
    felmor::Fenster fenster;
    std::vector<QLabel*> texte;
    for (const Fall& f : faelle) {
        auto* text = new QLabel(QStringLiteral("Größe"), &fenster);
        QFont schrift(QString::fromLatin1(f.vorlage));
        schrift.setPixelSize(13);
        schrift.setBold(f.fett);
        schrift.setItalic(f.kursiv);
        text->setFont(schrift);
        texte.push_back(text);
    }
    fenster.ensurePolished();
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const Fall& f = faelle[i];
        const QFontInfo gezeichnet(texte[i]->font());
        EXPECT_EQ(gezeichnet.family().toStdString(), f.schrift) << f.vorlage << " " << f.fett;
        EXPECT_EQ(gezeichnet.bold(), f.fett) << f.vorlage;
        EXPECT_EQ(gezeichnet.italic(), f.kursiv) << f.vorlage;
        EXPECT_EQ(gezeichnet.pixelSize(), 13) << f.vorlage;
    }
}

TEST(Schriften, QtsOwnDialogsSpeakGerman) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Suchen in:");
}

}  // namespace
