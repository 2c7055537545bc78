#!/usr/bin/python3
"""Every window as a screen reader reads it: the accessibility tree over AT-SPI.

    vorlesen.py VORLESEN MEDIUM

Runs the test driver VORLESEN (tests/e2e/vorlesen.cpp) twice, a whole installation from the
folder MEDIUM and the windows an installation does not open, on the X server of DISPLAY and
with the accessibility bus of this D-Bus session (vorlesen.sh starts both). For every window
the driver holds open it reads the window's tree and checks it:

- the window is the active window and has a name;
- every object in the tree is shown: nothing hidden, no empty label, no unnamed picture;
- every object that can take the focus has a name; an edit field is named by its prompt,
  the label that labels it;
- a table is named, and its current line reads as it is shown and gets the focus;
- what each window must say besides (the portrait by its credit line, the message icons by
  their kind, the "Danke!" of the closing screen, the text of the conversion window);
- a window without border icons asks the window manager for a title bar without buttons.

In the main window it also types a drive letter, which must replace the proposal: the field
selects its text with the focus that comes with the activation, also without a window
manager. It prints what the tree says of each window, then every fault; exit code 0 when
there is none, 1 otherwise. Every wait is bounded.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from treiber import haupt, warte

FRIST_BAUM = 10.0  # seconds for the window to become active and show its tree

PROMPT = ('Bitte geben Sie das Festplattenlaufwerk an, auf dem FELMOR installiert werden soll; '
          'i.a. "c"')
# The table of tests/e2e/fensterlauf.cpp, the second line preselected.
TABELLE = 'Vorhandene Sicherungen'
TABELLENZEILE = '8 Stand: 02.02.2024 10:00:00'

fehler = []

# The objects that got the focus, as a screen reader hears of them, the last one last.
fokus = []


def bei_fokus(ereignis):
    if ereignis.detail1 == 1:
        fokus.append(ereignis.source)


def hoere(sekunden):
    """Takes the events of the accessibility bus for that long."""
    ende = time.monotonic() + sekunden
    kontext = GLib.MainContext.default()
    while time.monotonic() < ende:
        while kontext.iteration(False):
            pass
        time.sleep(0.02)


def melde(fenster, text):
    fehler.append(f'{fenster}: {text}')


def rolle(o):
    return o.getRoleName()


def zustaende(o):
    return o.getState()


def hat(o, zustand):
    return zustaende(o).contains(zustand)


def kinder(o):
    return [o.getChildAtIndex(i) for i in range(o.childCount)]


def text_von(o):
    try:
        t = o.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return None


def beschriftet_von(o):
    for r in o.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def anwendung(pid):
    def suche():
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that has just gone
                pass
        return None
    return warte(suche, FRIST_BAUM)


def oberstes_fenster(app):
    """The window the driver holds: the active one, else the last one shown."""
    def aktiv():
        for f in reversed(kinder(app)):
            if f is not None and hat(f, pyatspi.STATE_ACTIVE) and f.childCount > 0:
                return f
        return None
    f = warte(aktiv, FRIST_BAUM)
    if f is not None:
        return f, True
    gezeigt = [f for f in kinder(app) if f is not None and hat(f, pyatspi.STATE_SHOWING)]
    return (gezeigt[-1] if gezeigt else None), False


def beschreibe(o, tiefe, zeilen):
    """What the tree says, one object a line."""
    merkmale = [pyatspi.stateToString(s) for s in (pyatspi.STATE_FOCUSED, pyatspi.STATE_SELECTED,
                                                   pyatspi.STATE_CHECKED)
                if hat(o, s)]
    if not hat(o, pyatspi.STATE_ENABLED):
        merkmale.append('disabled')
    zeile = '  ' * tiefe + f'{rolle(o)} "{o.name}"'
    if o.description:
        zeile += f' ({o.description})'
    if rolle(o) in ('text', 'entry'):
        zeile += f' text "{text_von(o)}"'
    if merkmale:
        zeile += ' [' + ', '.join(merkmale) + ']'
    zeilen.append(zeile)
    if rolle(o) == 'table':
        tabelle = o.queryTable()
        zeilen.append('  ' * (tiefe + 1) + f'{tabelle.nRows} lines, {tabelle.nColumns} columns')
        for z in tabelle.getSelectedRows():
            for s in range(tabelle.nColumns):
                zelle = tabelle.getAccessibleAt(z, s)
                zeilen.append('  ' * (tiefe + 1) + f'line {z + 1}: {rolle(zelle)} "{zelle.name}"')
        return
    for k in kinder(o):
        beschreibe(k, tiefe + 1, zeilen)


def pruefe_baum(name, o):
    """The rules for every object below the window."""
    was = f'{rolle(o)} "{o.name}"'
    if not hat(o, pyatspi.STATE_SHOWING):
        melde(name, f'{was} is in the tree but not shown')
    if rolle(o) in ('label', 'static') and not (o.name or text_von(o)):
        melde(name, 'an empty label')
    if rolle(o) in ('image', 'icon') and not o.name:
        melde(name, 'a picture without a name')
    if hat(o, pyatspi.STATE_FOCUSABLE) and not o.name.strip():
        melde(name, f'{rolle(o)} without a name takes the focus')
    if rolle(o) in ('text', 'entry', 'password text'):
        labels = beschriftet_von(o)
        if not labels:
            melde(name, f'{was} is labelled by no label')
        elif o.name != labels[0].name:
            melde(name, f'{was} is not named by its label "{labels[0].name}"')
    if rolle(o) == 'table':
        pruefe_tabelle(name, o)
        return
    for k in kinder(o):
        pruefe_baum(name, k)


def pruefe_tabelle(name, o):
    if not o.name:
        melde(name, 'a table without a name')
    tabelle = o.queryTable()
    zeilen = tabelle.getSelectedRows()
    if len(zeilen) != 1:
        melde(name, f'the table has {len(zeilen)} lines selected')
        return
    zelle = tabelle.getAccessibleAt(zeilen[0], 0)
    if not zelle.name.strip():
        melde(name, f'line {zeilen[0] + 1} of the table reads nothing')
    if not (hat(zelle, pyatspi.STATE_FOCUSED) or hat(o, pyatspi.STATE_FOCUSED)):
        melde(name, 'the table has no focus')
    # The screen reader hears of the line, not only of the table.
    hoere(1.0)
    if not fokus or rolle(fokus[-1]) != 'table cell' or fokus[-1].name != zelle.name:
        zuletzt = f'{rolle(fokus[-1])} "{fokus[-1].name}"' if fokus else 'nothing'
        melde(name, f'the focus goes to {zuletzt}, not to the line')


def alle(o):
    yield o
    for k in kinder(o):
        yield from alle(k)


def namen(o, rollen):
    return [x.name for x in alle(o) if rolle(x) in rollen]


def pruefe_besonderes(klasse, name, fenster):
    """What a window says besides the rules for all."""
    bilder = namen(fenster, ('image', 'icon'))
    if klasse == 'felmor::Tsetupfrm':
        felder = [x for x in alle(fenster) if rolle(x) in ('text', 'entry')]
        if not felder or felder[0].name != PROMPT:
            melde(name, 'the drive field is not named by its prompt')
        if 'Setup-Assistentin Anna Berger' not in bilder:
            melde(name, 'the portrait is not named by its credit line')
        if 'Demo-Version' not in fenster.description:
            melde(name, 'the notice "Demo-Version" is not in the description')
        if felder:
            tippe_laufwerk(name, felder[0])
    elif klasse == 'felmor::Tinfofrm':
        art = 'Fehler' if name.startswith('Fehler') else 'Hinweis'
        if art not in bilder:
            melde(name, f'the icon is not named "{art}" ({bilder})')
    elif klasse == 'felmor::Tfragefrm' and 'Frage' not in bilder:
        melde(name, f'the icon is not named "Frage" ({bilder})')
    elif klasse == 'felmor::Thilfefrm' and 'Hilfe' not in bilder:
        melde(name, f'the picture is not named "Hilfe" ({bilder})')
    elif klasse == 'felmor::Tendebildfrm':
        # The picture's text, and the window's description, which a screen reader speaks.
        if 'Danke!' not in [x.description for x in alle(fenster) if x != fenster]:
            melde(name, 'the "Danke!" of the picture is not its description')
        if fenster.description != 'Danke!':
            melde(name, 'the "Danke!" of the picture is not said with the window')
    elif klasse == 'felmor::Tumsetzroutfrm':
        if name != 'FELMOR wird auf die aktuelle Version umgesetzt, bitte haben Sie Geduld.':
            melde(name, 'the conversion window is not named by its text')
    elif klasse == 'felmor::Tbtabfrm':
        tabellen = [x for x in alle(fenster) if rolle(x) == 'table']
        if not tabellen:
            melde(name, 'no table')
            return
        if tabellen[0].name != TABELLE:
            melde(name, f'the table is not named by its header "{TABELLE}"')
        if tabellen[0].queryTable().getSelectedRows() != [1]:
            melde(name, 'the second line is not the one selected')
            return
        zelle = tabellen[0].queryTable().getAccessibleAt(1, 0)
        if ' '.join(zelle.name.split()) != TABELLENZEILE:
            melde(name, f'the preselected line reads "{zelle.name}", shown is "{TABELLENZEILE}"')


def tippe_laufwerk(name, feld):
    """A letter typed into the proposal replaces it (xdotool, through the X server)."""
    if not warte(lambda: hat(feld, pyatspi.STATE_FOCUSED), FRIST_BAUM):
        melde(name, 'the drive field has no focus')
        return
    subprocess.run(['xdotool', 'key', 'd'], check=False, timeout=10)
    warte(lambda: text_von(feld) != 'C', 3.0)
    if text_von(feld) != 'D':
        melde(name, f'typing "d" into the proposal "C" gives "{text_von(feld)}"')


def pruefe_ohne_knoepfe(name, x11_fenster):
    """A window without border icons asks the window manager for no button (Motif hints:
    functions and decorations given, the function to move, the decorations border and title)."""
    ergebnis = subprocess.run(['xprop', '-id', x11_fenster, '_MOTIF_WM_HINTS'],
                              capture_output=True, text=True, timeout=10, check=False)
    wert = ergebnis.stdout.split('=', 1)[-1].strip()
    if wert != '0x3, 0x4, 0xa, 0x0, 0x0':
        melde(name, f'asks the window manager for "{wert}", not for a title bar without buttons')


def pruefe_fenster(treiber, klasse, x11_fenster, ohne_knoepfe):
    """Reads and checks the tree of the window the driver holds; False when there is none."""
    app = anwendung(treiber.prozess.pid)
    if app is None:
        melde(klasse, 'the program is not on the accessibility bus')
        return False
    fenster, aktiv = oberstes_fenster(app)
    if fenster is None:
        melde(klasse, 'no window in the tree')
        return False
    name = fenster.name or klasse
    zeilen = []
    beschreibe(fenster, 0, zeilen)
    print(f'--- {klasse}')
    print('\n'.join(zeilen))
    if not aktiv:
        melde(name, 'the window is not active')
    if not fenster.name:
        melde(klasse, 'the window has no name')
    for k in kinder(fenster):
        pruefe_baum(name, k)
    pruefe_besonderes(klasse, name, fenster)
    if ohne_knoepfe:
        pruefe_ohne_knoepfe(name, x11_fenster)
    return True


if __name__ == '__main__':
    pyatspi.Registry.registerEventListener(bei_fokus, 'object:state-changed:focused')
    sys.exit(haupt(sys.argv, 'vorlesen.py', pruefe_fenster, fehler,
                   {'QT_LINUX_ACCESSIBILITY_ALWAYS_ON': '1'}))
