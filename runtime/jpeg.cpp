// Our JPEG loader on libjpeg: decodes from memory, turns every libjpeg error into a null
// image and never lets libjpeg end the process.
#include "runtime/jpeg.h"

#include <QFile>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace felmor {

namespace {

// Larger pictures are refused: the program shows pictures of a few hundred pixels, and a
// forged header must not make it allocate gigabytes.
constexpr JDIMENSION groesste_seite = 16384;

// The end-of-image marker the source hands over once the data is used up.
const JOCTET ende_marke[2] = {0xFF, JPEG_EOI};

// Error manager: libjpeg calls error_exit on a fatal error and must not return from it;
// we jump back into the decoder, which gives up with a null image.
struct Fehlerfaenger {
    jpeg_error_mgr basis;
    std::jmp_buf sprung;
};

void bei_fehler(j_common_ptr cinfo) {
    auto* f = reinterpret_cast<Fehlerfaenger*>(cinfo->err);
    std::longjmp(f->sprung, 1);
}

// Messages are not printed. A picture whose data stops before its last row is refused:
// libjpeg reports that as a warning ("premature end of data segment") and would paint the
// missing rows grey. Other warnings about damaged data leave a picture, as libjpeg decides.
void bei_meldung(j_common_ptr cinfo, int stufe) {
    if (stufe < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) bei_fehler(cinfo);
}

// Source manager over a block in memory. The whole block is handed over at the start; when
// libjpeg asks for more, the data has ended and it gets an end-of-image marker. A file that
// lacks only its end marker so still gives its picture, and a file cut short in the middle
// of the picture data makes libjpeg warn as above.
void quelle_init(j_decompress_ptr) {}

boolean quelle_fuellen(j_decompress_ptr cinfo) {
    cinfo->src->next_input_byte = ende_marke;
    cinfo->src->bytes_in_buffer = sizeof ende_marke;
    return TRUE;
}

void quelle_ueberspringen(j_decompress_ptr cinfo, long anzahl) {
    if (anzahl <= 0) return;
    jpeg_source_mgr* q = cinfo->src;
    if (static_cast<unsigned long>(anzahl) > q->bytes_in_buffer) {
        q->next_input_byte += q->bytes_in_buffer;
        q->bytes_in_buffer = 0;
        quelle_fuellen(cinfo);
        return;
    }
    q->next_input_byte += anzahl;
    q->bytes_in_buffer -= static_cast<std::size_t>(anzahl);
}

void quelle_ende(j_decompress_ptr) {}

void setze_quelle(j_decompress_ptr cinfo, const QByteArray& daten) {
    auto* q = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    q->init_source = quelle_init;
    q->fill_input_buffer = quelle_fuellen;
    q->skip_input_data = quelle_ueberspringen;
    q->resync_to_restart = jpeg_resync_to_restart;
    q->term_source = quelle_ende;
    q->next_input_byte = reinterpret_cast<const JOCTET*>(daten.constData());
    q->bytes_in_buffer = static_cast<std::size_t>(daten.size());
    cinfo->src = q;
}

// One row of CMYK to RGB. Adobe's programs store the values inverted (0 = full ink),
// which libjpeg tells by the Adobe marker.
void cmyk_zu_rgb(const JSAMPLE* ein, uchar* aus, JDIMENSION breite, bool adobe) {
    for (JDIMENSION x = 0; x < breite; ++x, ein += 4, aus += 3) {
        int c = ein[0], m = ein[1], y = ein[2], k = ein[3];
        if (!adobe) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Each value is now the share of light that is kept.
        aus[0] = static_cast<uchar>((c * k + 127) / 255);
        aus[1] = static_cast<uchar>((m * k + 127) / 255);
        aus[2] = static_cast<uchar>((y * k + 127) / 255);
    }
}

// The decoding proper; false on any error. libjpeg jumps back to the setjmp below, so no
// local of this function with a destructor may live across a libjpeg call: the picture and
// the row buffer belong to the caller.
bool dekodiere(jpeg_decompress_struct& cinfo, Fehlerfaenger& fehler, const QByteArray& daten,
               QImage& bild, std::vector<JSAMPLE>& zeile) {
    if (setjmp(fehler.sprung) != 0) return false;

    jpeg_create_decompress(&cinfo);
    setze_quelle(&cinfo, daten);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > groesste_seite ||
        cinfo.image_height > groesste_seite)
        return false;

    bool cmyk = false;
    QImage::Format format = QImage::Format_RGB888;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            format = QImage::Format_Grayscale8;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            // libjpeg converts YCCK to CMYK but neither to RGB; that step is ours.
            cinfo.out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            cinfo.out_color_space = JCS_RGB;
            break;
    }
    jpeg_start_decompress(&cinfo);
    const int komponenten = cmyk ? 4 : (format == QImage::Format_Grayscale8 ? 1 : 3);
    if (cinfo.output_components != komponenten) return false;

    bild =
        QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), format);
    if (bild.isNull()) return false;
    if (cmyk) zeile.resize(static_cast<std::size_t>(cinfo.output_width) * 4);

    while (cinfo.output_scanline < cinfo.output_height) {
        uchar* ziel = bild.scanLine(static_cast<int>(cinfo.output_scanline));
        JSAMPROW reihe = cmyk ? zeile.data() : ziel;
        if (jpeg_read_scanlines(&cinfo, &reihe, 1) != 1) return false;
        if (cmyk) cmyk_zu_rgb(zeile.data(), ziel, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    // Every row is there; what follows up to the end marker is not needed.
    return true;
}

}  // namespace

QImage lade_jpeg(const QByteArray& daten) {
    if (daten.isEmpty()) return {};
    jpeg_decompress_struct cinfo{};
    Fehlerfaenger fehler{};
    QImage bild;
    std::vector<JSAMPLE> zeile;
    cinfo.err = jpeg_std_error(&fehler.basis);
    fehler.basis.error_exit = bei_fehler;
    fehler.basis.emit_message = bei_meldung;
    const bool ok = dekodiere(cinfo, fehler, daten, bild, zeile);
    jpeg_destroy_decompress(&cinfo);
    return ok ? bild : QImage();
}

QImage lade_jpeg_datei(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return lade_jpeg(datei.readAll());
}

}  // namespace felmor
