/*
 * Lays out and prints a system's summary: a coupon of boxes (characteristics, shop, forecast,
 * cost, software, logo) and the full A4 sheet, which adds the participants, the percentage and
 * value grids, the conditions and the column listing. TStampaProspetto keeps references to the
 * system, configuration and folders, plus its own priced copy of the column list and a slip
 * printing model that receives that copy's first column. Stampa first clamps the options, then
 * picks a path: coupons on A4, a page count on an in-memory PDF, the single coupon through the
 * slip model, or one full sheet per copy. Each job goes to IDestinazioneProspetto::Esegui with a
 * lambda that wraps the device in a TmmPrinter and ends the document. All geometry is in
 * millimetres, and every box helper returns the pen to black afterwards.
 */
#include "printing/StampaProspetto.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <exception>

#include "document/Schedina.h"
#include "model/Versione.h"
#include "printing/ImmaginiLoghi.h"
#include "printing/Logo.h"
#include "printing/StampaCondizioni.h"
#include "printing/mmPrinter.h"

namespace calvendo::stampa {

namespace {

// Geometry of the coupon, in millimetres.
constexpr double kMargineSinistro = 6;  // left edge of column 1
// The coupon has three columns of this width; DisegnaCedola shares the remaining page width
// between the two gaps.
constexpr double kLarghezzaBox = 58.5;  // width of a column of boxes
// Full-sheet coupon: top at 5 mm and 85 mm high. Its tallest boxes end 0.27 h + 0.63 h = 76.5 mm
// below that top plus one caption line, and the rest of the sheet begins at kYDopoCedola.
constexpr double kYCedolaProspetto = 5;
constexpr double kAltezzaCedolaProspetto = 85;
constexpr double kYDopoCedola = 89;

// Frame colour when Opzioni.Colori is set; otherwise frames are black.
const QColor kLime(0x00, 0xFF, 0x00);

// The print engine's key of the options handed to CUPS with the job (Qt's
// own print dialog passes the page range the same way).
constexpr auto kOpzioniCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QFont FontTimes(int punti, bool grassetto = false) {
  // No style hint: it would take the place of the desktop's metric-compatible
  // substitute of the family.
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSize(punti);
  f.setBold(grassetto);
  return f;
}

QString DaUtf8(const std::string& s) {
  return QString::fromStdString(s);
}

// The text cut so that it is no wider than larghezza with the current font.
QString Taglia(const TmmPrinter& prn, const QString& testo, double larghezza) {
  // Text that already fits comes back unchanged. Otherwise characters are dropped from the end one
  // at a time and the text is measured again after each, so the result can be empty if not even
  // one character fits.
  if (prn.TextWidth(testo) <= larghezza) return testo;
  QString t = testo;
  while (!t.isEmpty() && prn.TextWidth(t) > larghezza) t.chop(1);
  return t;
}

// The font at massimi points, or smaller until the text fits the box (6
// points at least).
void AdattaFont(TmmPrinter& prn, QFont font, int massimi, const QString& testo, double larghezza,
                double altezza) {
  // Steps down one point at a time, e.g. 8, 7, 6. If nothing fits, the font is left at 6 points
  // with no error, which is why callers still pass the text through Taglia.
  for (int punti = massimi; punti >= 6; --punti) {
    font.setPointSize(punti);
    prn.ImpostaFont(font);
    if (prn.TextWidth(testo) <= larghezza && prn.TextHeight(testo) <= altezza) return;
  }
}

// Text always in black, whatever the frames were drawn with.
void Nero(TmmPrinter& prn) {
  prn.ImpostaPenna(0, Qt::black);
}

// A frame of the coupon, drawn with the 3-wide pen.
void Cornice(TmmPrinter& prn, double x, double y, double larghezza, double altezza,
             const QColor& colore) {
  // Rectangle takes two corners, not a size. The pen goes back to black afterwards so the caller's
  // text is not drawn in the frame colour.
  prn.ImpostaPenna(3, colore);
  prn.Rectangle(x, y, x + larghezza, y + altezza);
  Nero(prn);
}

// A box's caption at (x, y) in 10 point; the answer is where its frame
// begins.
double Didascalia(TmmPrinter& prn, const QString& testo, double x, double y) {
  prn.ImpostaFont(FontTimes(10));
  Nero(prn);
  // Measured on "Tg" (an ascender and a descender) so the frame sits at the same offset whatever
  // the caption says. An empty caption still reserves its line, which keeps the logo box aligned
  // when no logo is printed.
  const double tg = prn.TextHeight(QStringLiteral("Tg"));
  if (!testo.isEmpty()) prn.TextOut(testo, x, y);
  return y + tg + 0.5;
}

// Some outcome match of the forecast carries more than 3 outcomes.
bool RisultatiLarghi(const T_Colonna& pronostico) {
  // Only mask positions 21 to 23 are checked. Four or more bits set in any one of them widens the
  // forecast's last rows and shortens the logo box.
  for (int pos = 21; pos <= 23; ++pos) {
    if (ContaBit16(static_cast<std::uint16_t>(pronostico.Maschera(pos))) > 3) return true;
  }
  return false;
}

// The participants that have names: the named list, when it is in use.
bool PartecipantiConNomi(const TListaSoci_Common& soci) {
  // Names are used only when the named list is switched on and holds at least one entry.
  return soci.UsaNomi && !soci.Lista.empty();
}

}  // namespace

// ---------------------------------------------------------------------------
// Destinations

TDestinazionePdf::TDestinazionePdf(std::filesystem::path file)
    : Pagina(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)),
      file_(std::move(file)) {}

bool TDestinazionePdf::Esegui(const TLavoroProspetto& lavoro,
                              const std::function<bool(QPagedPaintDevice&)>& disegna) {
  // The first job uses the given file as is. Later jobs are numbered by how many succeeded: with
  // one file done, "a.pdf" becomes "a (2).pdf" in the same folder.
  std::filesystem::path nome = file_;
  if (!File.empty()) {
    nome.replace_filename(file_.stem().string() + " (" + std::to_string(File.size() + 1) + ")" +
                          file_.extension().string());
  }
  // The PDF replaces an older file only once it is whole.
  QSaveFile uscita(QString::fromStdString(nome.string()));
  // If the file cannot be opened, the job fails before drawing and nothing is recorded.
  if (!uscita.open(QIODevice::WriteOnly)) return false;
  bool ok = false;
  {
    // The writer lives only in this block, so it is gone before the save file is committed or
    // cancelled.
    QPdfWriter pdf(&uscita);
    pdf.setPageLayout(Pagina);
    pdf.setTitle(lavoro.Titolo);
    pdf.setCreator(QStringLiteral("Quorvane Calvendo"));
    ok = disegna(pdf);
  }
  if (!ok) {
    // A failed drawing discards the partial output and leaves any existing file untouched.
    uscita.cancelWriting();
    return false;
  }
  if (!uscita.commit()) return false;
  // Only committed jobs are recorded, so after a failure the next job reuses the same numbered
  // name.
  Lavori.push_back(lavoro);
  File.push_back(nome);
  return true;
}

void ImpostaIntervalloPagine(QPrinter& stampante, int da, int a) {
  stampante.setFromTo(da, a);
  stampante.setPrintRange(QPrinter::PageRange);
  // The drawing always lays out the whole document; the printing system
  // keeps the pages asked for.
  QPrintEngine* motore = stampante.printEngine();
  // Without an engine, only the range set on QPrinter applies.
  if (motore == nullptr) return;
  QStringList opzioni = motore->property(kOpzioniCups).toStringList();
  // The options form a flat list of key/value pairs. Existing "page-ranges" pairs are removed, and
  // other pairs are stepped over two at a time, so the key appears only once. For example,
  // ["page-ranges","1-3","sides","x"] with da 2 and a 4 becomes ["sides","x","page-ranges","2-4"].
  for (qsizetype i = 0; i + 1 < opzioni.size();) {
    if (opzioni[i] == QStringLiteral("page-ranges")) {
      opzioni.remove(i, 2);
    } else {
      i += 2;
    }
  }
  opzioni << QStringLiteral("page-ranges") << QStringLiteral("%1-%2").arg(da).arg(a);
  motore->setProperty(kOpzioniCups, opzioni);
}

QString TestoQuota(double costo, int partecipanti) {
  // For example, a cost of 12 with 3 participants gives TestoEuro(4) followed by " (1/3)"; 0 or 1
  // participants gives the whole cost.
  if (partecipanti < 2) return TestoEuro(costo);
  return TestoEuro(costo / partecipanti) + QStringLiteral(" (1/") + QString::number(partecipanti) +
         QStringLiteral(")");
}

// ---------------------------------------------------------------------------
// The model

TStampaProspetto::TStampaProspetto(T_Sistema& sistema, const TConfigurazione& configurazione,
                                   const TCartelle& cartelle)
    : sistema_(sistema),
      configurazione_(configurazione),
      cartelle_(cartelle),
      colonne_(std::make_unique<T_GestoreListaColonne>(sistema.ListaColonne.Ambiente())),
      schedine_(std::make_unique<TStampaSchedine>(configurazione, &cartelle)) {
  // The columns to list and to price: a copy of the system's, merged when
  // lists are merged automatically.
  if (sistema.ListaColonne.First != nullptr) {
    // Columns are copied only when the system has some. Otherwise First stays null, which disables
    // the listing settings.
    colonne_->ImpostaDaMemoria(sistema.ListaColonne.First);
  }
  // The cost is computed once here, from this copy; the coupon and the slip model both use this
  // value.
  costo_ = colonne_->CalcolaCosto();
  // The slip model points into colonne_. Members are destroyed in reverse order, so schedine_ goes
  // before the list it points into.
  schedine_->ImpostaColonne(colonne_->First);
  // Options are valid from construction, before the window changes them.
  ApplicaAbilitazioni();
}

TStampaProspetto::~TStampaProspetto() = default;

int TStampaProspetto::Partecipanti() const {
  return sistema_.Soci.Numero();
}

bool TStampaProspetto::SottoCondizioni() const {
  return sistema_.SistemaCondizionato();
}

bool TStampaProspetto::CedolinaAmmessa() {
  return !SottoCondizioni();
}

bool TStampaProspetto::ImpostazioniTabulatoAbilitate() const {
  return colonne_->First != nullptr;
}

bool TStampaProspetto::TabulatoAbilitato() const {
  // Needs columns and the full A4 sheet.
  return ImpostazioniTabulatoAbilitate() && Opzioni.Formato == TFormatoProspetto::ProspettoA4;
}

bool TStampaProspetto::CondizioniAbilitate() const {
  return Opzioni.Formato == TFormatoProspetto::ProspettoA4 &&
         sistema_.Elaborazione.UsaCondizionamenti;
}

bool TStampaProspetto::PicchettiAbilitati() const {
  return Opzioni.Formato == TFormatoProspetto::ProspettoA4;
}

bool TStampaProspetto::ColoriAbilitati() const {
  return Opzioni.Formato != TFormatoProspetto::Cedolina;
}

bool TStampaProspetto::CedolePerFoglioAbilitato() const {
  return Opzioni.Formato == TFormatoProspetto::CedolinaA4;
}

bool TStampaProspetto::CopiaPerPartecipanteAbilitata() const {
  return Partecipanti() > 1;
}

void TStampaProspetto::ApplicaAbilitazioni() {
  // A system under conditions cannot use the single coupon, so it falls back to the full sheet.
  if (Opzioni.Formato == TFormatoProspetto::Cedolina && !CedolinaAmmessa()) {
    Opzioni.Formato = TFormatoProspetto::ProspettoA4;
  }
  // This only turns per-participant copies off; PartecipantiCambiati is what turns them back on.
  if (!CopiaPerPartecipanteAbilitata()) Opzioni.CopiaPerPartecipante = false;
  // Out-of-range values snap to the nearest bound, e.g. 5 becomes 4 and 0 becomes 3.
  Opzioni.CedolePerFoglio = std::clamp(Opzioni.CedolePerFoglio, 3, 4);
  Opzioni.NumeroCopie = std::clamp(Opzioni.NumeroCopie, 1, 100);
  Opzioni.AllaPagina = std::clamp(Opzioni.AllaPagina, 1, 1000);
  Opzioni.DallaPagina = std::clamp(Opzioni.DallaPagina, 1, 1000);
  // For example, pages 7..3 become 3..3.
  if (Opzioni.DallaPagina > Opzioni.AllaPagina) Opzioni.DallaPagina = Opzioni.AllaPagina;
  Opzioni.Iniziale.truncate(kMaxCaratteriConvalida);
  Opzioni.Finale.truncate(kMaxCaratteriConvalida);
}

void TStampaProspetto::PartecipantiCambiati() {
  ApplicaAbilitazioni();
  // This overrides a chosen NumeroCopie whenever there are at least two participants.
  if (CopiaPerPartecipanteAbilitata()) Opzioni.CopiaPerPartecipante = true;
}

int TStampaProspetto::Copie() const {
  // For example, 5 participants give 5 copies when copies follow participants; otherwise
  // NumeroCopie 250 gives 100.
  return Opzioni.CopiaPerPartecipante ? std::max(1, Partecipanti())
                                      : std::clamp(Opzioni.NumeroCopie, 1, 100);
}

// ---------------------------------------------------------------------------
// The coupon

std::vector<QString> TStampaProspetto::RigheCaratteristiche(int copia) {
  const T_Colonna& p = sistema_.Pronostico;
  const T_Elaborazione& e = sistema_.Elaborazione;
  const bool condizionato = SottoCondizioni();
  std::vector<QString> righe;
  righe.push_back(QStringLiteral("Concorso Nº ") + QString::number(sistema_.NumeroConcorso));
  // Keeps only the file name without its last suffix, e.g. "x/sistema.v2.dat" gives "sistema.v2".
  righe.push_back(QStringLiteral("Nome : ") +
                  QFileInfo(DaUtf8(sistema_.NomeSistema)).completeBaseName());
  righe.push_back(QStringLiteral("Dp : %1   Tr : %2   Ris : %3   Par : %4")
                      .arg(NumeroDoppie(p))
                      .arg(NumeroTriple(p))
                      .arg(NumeroRisultati(p))
                      .arg(NumeroPartite(p)));
  // A reduced system states the matches to guess; otherwise the type depends on conditions and the
  // guarantee is integral.
  if (e.UsaAutoriduzione) {
    righe.push_back(QStringLiteral("Tipo : Ridotto"));
    righe.push_back(QStringLiteral("Partite da indovinare : ") +
                    QString::number(e.PartiteDaIndovinare));
  } else {
    righe.push_back(condizionato ? QStringLiteral("Tipo : Condizionato")
                                 : QStringLiteral("Tipo : Integrale"));
    righe.push_back(QStringLiteral("Garanzia : Integrale"));
  }
  if (condizionato) {
    righe.push_back(QStringLiteral("Condizioni utilizzate : ") +
                    QString::number(sistema_.Condizionamenti().Gestore.NumeroCondizioniAttive()));
  } else {
    righe.push_back(QStringLiteral("Condizioni utilizzate : Nessuna"));
  }
  righe.push_back(QStringLiteral("Colonne : ") + QString::number(colonne_->NumeroDiColonne) +
                  QStringLiteral("  (€ ") + TestoEuro(costo_) + QStringLiteral(")"));
  righe.push_back(QStringLiteral("Estr. convalida : ") + Opzioni.Iniziale + QStringLiteral("-") +
                  Opzioni.Finale);
  // Adds a ninth line only with two or more participants. The copy is named after participant
  // copia (counting from 1, name cut to 90 characters) when copies follow named participants and
  // the list reaches that far; otherwise it is numbered.
  if (Partecipanti() >= 2) {
    const auto& lista = sistema_.Soci.Lista;
    if (Opzioni.CopiaPerPartecipante && PartecipantiConNomi(sistema_.Soci) && copia >= 1 &&
        copia <= static_cast<int>(lista.size())) {
      righe.push_back(QStringLiteral("Copia per ") +
                      DaUtf8(lista[static_cast<std::size_t>(copia - 1)].Nome.Testo()).left(90));
    } else {
      righe.push_back(QStringLiteral("Copia Nº ") + QString::number(copia));
    }
  }
  return righe;
}

void TStampaProspetto::DisegnaPronostico(TmmPrinter& prn, double x2, double y0, double h, double gp,
                                         double tg, bool allarga) {
  // The forecast box starts 4 mm left of column 2 and is 8 mm wider than a column, so it overhangs
  // both sides by 4 mm.
  const double lf = x2 - 4;
  const double yf = y0 + 0.27 * h;
  const double wf = kLarghezzaBox + 8;
  // Starts at the caption line and ends level with the characteristics frame, whose bottom is at
  // y0 + 0.27 h + tg + 0.5 + 0.63 h.
  const double hf = tg + 0.63 * h + 0.5;
  // Fifteen rows share the height, minus the two 0.6 mm gaps that topRiga adds for the separators.
  const double rh = (hf - 1.2) / 15;
  // lf + larga works out to x3 + b, so widened rows reach the right edge of column 3.
  const double larga = (kLarghezzaBox + 8) + gp + kLarghezzaBox - 4;
  const QColor colore = Opzioni.Colori ? kLime : QColor(Qt::black);

  // The columns are a 5% number column, two 36.5% team columns, and the signs from 78% to the
  // row's end.
  const double xCasa = lf + 0.05 * wf;
  const double xFuori = xCasa + 0.365 * wf;
  const double xPronostico = xCasa + 0.73 * wf;
  // Rows 0 to 5 are unshifted, rows 6 to 11 move down 0.6 mm and rows 12 to 14 move down 1.2 mm.
  // For example, row 6 starts at yf + 6 rh + 0.6.
  const auto topRiga = [&](int r) { return yf + r * rh + (r < 6 ? 0 : r < 12 ? 0.6 : 1.2); };
  const double fondo = topRiga(14) + rh;

  prn.ImpostaFont(FontTimes(8));
  // Offset that centres 8-point text vertically in a row.
  const double scarto = (rh - prn.TextHeight(QStringLiteral("jH"))) / 2;
  for (int r = 0; r < 15; ++r) {
    const int partita = r + 1;
    const int pos = PosizioneDiPartita(partita);
    const double top = topRiga(r);
    // Only the three outcome rows widen, and only when allarga is set.
    const double larghezza = (r >= 12 && allarga) ? larga : wf;
    prn.ImpostaPenna(1, Qt::black);
    prn.Rectangle(lf, top, lf + larghezza, top + rh);
    Nero(prn);
    const TPartitaSchedina& m = PartitaSchedina(sistema_.Schedina, partita);
    const double y = top + scarto;
    // The number centred in its narrow column: "10" would touch its border
    // written from the left.
    const QString numero = QString::number(partita);
    prn.TextOut(numero, lf + (0.05 * wf - prn.TextWidth(numero)) / 2, y);
    prn.TextOut(Taglia(prn, DaUtf8(m.SquadraCasa.Testo()), 0.365 * wf - 2), xCasa + 1, y);
    prn.TextOut(Taglia(prn, DaUtf8(m.SquadraFuoriCasa.Testo()), 0.365 * wf - 2), xFuori + 1, y);
    const unsigned maschera = sistema_.Pronostico.Maschera(pos);
    // Rows 0 to 11 print signs; the last three print outcomes.
    const QString segni =
        r < 12 ? DaUtf8(SegnoToStr(maschera)) : DaUtf8(RisultatiToStr(maschera, kNumeroRisultati));
    // Several outcomes may need a smaller print to stay in their row.
    const double spazio = lf + larghezza - xPronostico - 2;
    // The font is fitted first and the text cut after, then centred vertically with the fitted
    // font's height. The 8-point font is restored for the next row's number and teams.
    AdattaFont(prn, FontTimes(8), 8, segni, spazio, rh);
    prn.TextOut(Taglia(prn, segni, spazio), xPronostico + 1,
                top + (rh - prn.TextHeight(segni)) / 2);
    prn.ImpostaFont(FontTimes(8));
  }
  // The column borders, full height.
  prn.ImpostaPenna(1, Qt::black);
  // These lines stay inside wf, so widened rows have no inner borders beyond the signs column.
  for (double x : {xCasa, xFuori, xPronostico}) {
    prn.MoveTo(x, yf);
    prn.LineTo(x, fondo);
  }
  // The sections apart, and the outer frame (stepping out to the wider
  // outcome rows).
  prn.ImpostaPenna(3, colore);
  // Each separator sits 0.5 mm up, inside the gap topRiga left.
  const double sep1 = topRiga(6) - 0.5;
  const double sep2 = topRiga(12) - 0.5;
  prn.MoveTo(lf, sep1);
  prn.LineTo(lf + wf, sep1);
  prn.MoveTo(lf, sep2);
  prn.LineTo(lf + (allarga ? larga : wf), sep2);
  // When widened, the outline is a stepped polygon: along the top, down the right side to the
  // second separator, out to the widened edge, down, back along the bottom and up the left.
  if (allarga) {
    prn.MoveTo(lf, yf);
    prn.LineTo(lf + wf, yf);
    prn.LineTo(lf + wf, sep2);
    prn.LineTo(lf + larga, sep2);
    prn.LineTo(lf + larga, fondo);
    prn.LineTo(lf, fondo);
    prn.LineTo(lf, yf);
  } else {
    prn.Rectangle(lf, yf, lf + wf, fondo);
  }
  Nero(prn);
}

void TStampaProspetto::DisegnaCedola(TmmPrinter& prn, double y0, double h, int copia) {
  TLogoProspetto& logo = sistema_.LogoProspetto;
  Inizializza(logo);

  const double w = prn.PageWidth() - 11;
  const double b = kLarghezzaBox;
  // On a page 210 mm wide: w = 199, gp = (199 - 175.5 - 0.5) / 2 = 11.5, x2 = 76 and x3 = 146.
  const double gp = (w - 3 * b - 0.5) / 2;
  const double x1 = kMargineSinistro;
  const double x2 = x1 + (b + gp);
  const double x3 = x1 + 2 * (b + gp);
  const QColor colore = Opzioni.Colori ? kLime : QColor(Qt::black);
  const bool allarga = RisultatiLarghi(sistema_.Pronostico);

  prn.ImpostaFont(FontTimes(10));
  const double tg = prn.TextHeight(QStringLiteral("Tg"));

  // The program's picture, over the forecast.
  const QImage programma(
      QString::fromStdString(PathnameLogoProgramma(cartelle_, Opzioni.Colori).string()));
  // The picture is 0.2 h + 2 high, with its width set by the aspect ratio, and is centred in
  // column 2. For example, with h 85 and a 4:1 picture: hp 19, wp 76 > 58.5, so hp becomes 14.625
  // and wp becomes 58.5.
  if (!programma.isNull() && programma.height() > 0) {
    double hp = 0.2 * h + 2;
    double wp = hp * programma.width() / programma.height();
    if (wp > b) {  // a picture wider than the column keeps to it
      hp *= b / wp;
      wp = b;
    }
    prn.Immagine(programma, x2 + (b - wp) / 2, y0 + tg - 2.5, wp, hp);
  }

  // The system's characteristics.
  {
    const double top =
        Didascalia(prn, QStringLiteral("Caratteristiche del sistema"), x1, y0 + 0.27 * h);
    const double altezza = 0.63 * h;
    Cornice(prn, x1, top, b, altezza, colore);
    const std::vector<QString> righe = RigheCaratteristiche(copia);
    prn.ImpostaFont(FontTimes(12));
    // Line spacing comes from the box height and the line count. With h 85 and nine lines: (53.55
    // - 2) / 9 ≈ 5.73 mm. The 12-point font is not reduced; long lines are cut instead.
    const double passo = (altezza - 2) / static_cast<double>(righe.size());
    for (std::size_t k = 0; k < righe.size(); ++k) {
      prn.TextOut(Taglia(prn, righe[k], b - 3), x1 + 2, top + static_cast<double>(k) * passo + 1);
    }
  }

  // The shop.
  {
    const double top = Didascalia(prn, QStringLiteral("Ricevitoria"), x1, y0);
    const double altezza = 0.17 * h;
    Cornice(prn, x1, top, b, altezza, colore);
    const T_DatiRicevitoria& r = configurazione_.DatiRicevitoria;
    const QString righe[3] = {
        DaUtf8(r.Intestazione.Testo()),
        DaUtf8(r.Indirizzo.Testo()) + QStringLiteral(" - ") + DaUtf8(r.Citta.Testo()),
        QStringLiteral("Telefono : ") + DaUtf8(r.Telefono.Testo())};
    const double passo = (altezza - 0.4) / 3;
    // Fitting on "Tg" only constrains the line height, so the real lines are still cut to width
    // below.
    AdattaFont(prn, FontTimes(10), 10, QStringLiteral("Tg"), b, passo);
    for (int k = 0; k < 3; ++k) {
      prn.TextOut(Taglia(prn, righe[k], b - 3), x1 + 2, top + 0.3 + k * passo);
    }
  }

  // Column 2 holds the forecast.
  DisegnaPronostico(prn, x2, y0, h, gp, tg, allarga);

  // The cost, or each participant's share.
  {
    const int n = Partecipanti();
    // The caption and the amount switch to a per-participant share from two participants on.
    const double top = Didascalia(
        prn, n >= 2 ? QStringLiteral("Costo della quota") : QStringLiteral("Costo del sistema"), x3,
        y0 + 0.27 * h);
    const double altezza = 0.18 * h;
    Cornice(prn, x3, top, b, altezza, colore);
    const QString testo = QStringLiteral("€ ") + TestoQuota(costo_, n);
    prn.ImpostaFont(FontTimes(10, true));
    // B - 2 would let the bold figures touch the thick frame.
    prn.SetBestSize(testo, altezza - 1, b - 4);
    // The text is centred both ways with the size SetBestSize left.
    prn.TextOut(testo, x3 + (b - prn.TextWidth(testo)) / 2,
                top + (altezza - prn.TextHeight(testo)) / 2);
  }

  // The software.
  {
    const double top =
        Didascalia(prn, QStringLiteral("Sistema realizzato con il software"), x3, y0);
    const double altezza = 0.17 * h;
    Cornice(prn, x3, top, b, altezza, colore);
    const QString righe[2] = {QStringLiteral("Quorvane Calvendo ") + DaUtf8(TestoVersione()),
                              QStringLiteral("www.quorvane.example - info@quorvane.example")};
    const double passo = (altezza - 2) / 2;
    for (int k = 0; k < 2; ++k) {
      // Each line gets its own fitted size within b - 4 and is not cut afterwards.
      AdattaFont(prn, FontTimes(12), 12, righe[k], b - 4, passo);
      prn.TextOut(righe[k], x3 + 2, top + 2 + k * passo);
    }
  }

  // The logo: its name and, unless it is text only, its picture at the
  // right of the box; an empty box when no logo is printed.
  {
    const double top =
        Didascalia(prn, logo.NessunLogo ? QString() : Titolo(logo), x3, y0 + 0.55 * h);
    // 0.35 h would carry the box down to where widened outcome rows now cross column 3; 0.18 h
    // keeps it above them. With h 85 that is 29.75 mm against 15.3 mm.
    const double d = (allarga ? 0.18 : 0.35) * h;
    Cornice(prn, x3, top, b, d, colore);
    if (!logo.NessunLogo) {
      const bool soloTesto = SoloTesto(logo);
      const QString nome = NomeLogoDaStampare(logo);
      prn.ImpostaFont(FontTimes(10, true));
      // A name without picture has the whole box.
      prn.SetBestSize(nome, d, soloTesto ? b - 4 : b - 2 - 1.05 * d);
      prn.TextOut(nome, x3 + 2, top + (d - prn.TextHeight(nome)) / 2);
      if (!soloTesto) {
        const double lato = 0.94 * d;
        Disegna(logo, cartelle_, Opzioni.Colori, prn, false, true, lato, lato, top + (d - lato) / 2,
                x3 + b - 1.02 * d);
      }
    }
  }
  Nero(prn);
}

bool TStampaProspetto::DisegnaCedoleA4(TmmPrinter& prn) {
  // An invalid printer draws nothing.
  if (!prn.Valido()) return false;
  prn.NumerazionePagine = false;
  const int n = std::clamp(Opzioni.CedolePerFoglio, 3, 4);
  // The page height, less 5 mm at the top and 15 at the bottom, is split n ways. A 297 mm page
  // gives about 69.25 mm for four coupons and 92.33 mm for three.
  const double h = (prn.PageHeight() - 5 - 15) / n;
  const double w = prn.PageWidth() - 11;
  const int copie = Copie();
  for (int i = 1; i <= copie; ++i) {
    // Position on the sheet. A new sheet starts when it wraps to 0 after the first copy, and a
    // failed NewPage stops everything.
    const int k = (i - 1) % n;
    if (i > 1 && k == 0 && !prn.NewPage()) return false;
    const double y0 = 5 + k * h;
    if (k > 0) {
      // The cut line: 51 dashes, one every 2% of the width.
      prn.ImpostaPenna(1, Qt::black);
      for (int j = 0; j <= 50; ++j) {
        const double x = kMargineSinistro + j * 0.02 * w;
        prn.MoveTo(x, y0 - 1);
        prn.LineTo(x + 2, y0 - 1);
      }
    }
    // Passing the copy number lets each coupon name its participant.
    DisegnaCedola(prn, y0, h, i);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The full sheet

void TStampaProspetto::DisegnaPartecipanti(TmmPrinter& prn, double& y) {
  prn.ImpostaFont(FontTimes(10));
  Nero(prn);
  prn.TextOut(
      QStringLiteral("Numero di Partecipanti al Sistema : ") + QString::number(Partecipanti()),
      kMargineSinistro, y);
  // Line advance for both the count line and the names.
  const double riga = prn.TextHeight(QStringLiteral("XXXXXX")) + 1.5;
  y += riga;
  if (PartecipantiConNomi(sistema_.Soci)) {
    const QString etichetta = QStringLiteral("Nomi dei Partecipanti : ");
    prn.TextOut(etichetta, kMargineSinistro, y);
    const double inizio = kMargineSinistro + prn.TextWidth(etichetta);
    const double limite = prn.PageWidth() - 8;
    double x = inizio;
    const auto& lista = sistema_.Soci.Lista;
    for (std::size_t i = 0; i < lista.size(); ++i) {
      QString nome = DaUtf8(lista[i].Nome.Testo());
      if (i + 1 < lista.size()) nome += QStringLiteral(", ");
      const double larghezza = prn.TextWidth(nome);
      // A name wraps only if it is not first on its line, so a name wider than the space stays on
      // one line and runs past the limit.
      if (x > inizio && x + larghezza > limite) {
        x = inizio;
        y += riga;
      }
      prn.TextOut(nome, x, y);
      x += larghezza;
    }
    y += riga;
  }
  // y is in/out: it ends 5 mm below the last line written.
  y += 5;
}

void TStampaProspetto::DisegnaPicchetti(TmmPrinter& prn, double& y) {
  // Only a grid whose values are complete gets a block; the caller draws nothing when neither is
  // complete.
  const bool conPicchetto = ValoriCompleti(sistema_.Picchetto);
  const bool conValori = ValoriCompleti(sistema_.Valori);
  y += 2;
  prn.ImpostaFont(FontTimes(8));
  Nero(prn);
  // Rows are 1.3 text heights, with text centred inside.
  const double rh = 1.3 * prn.TextHeight(QStringLiteral("gHj"));
  const double scarto = (rh - prn.TextHeight(QStringLiteral("gHj"))) / 2;
  const double xNumero = 8;
  // Offsets are measured from sample texts, so the layout follows the font rather than fixed
  // millimetres.
  const double xCasa = xNumero + prn.TextWidth(QStringLiteral("1X2"));
  const double larghezzaSquadra = prn.TextWidth(QStringLiteral("Juveterranova xxxxx"));
  const double xFuori = xCasa + larghezzaSquadra;
  const double xFine = xFuori + larghezzaSquadra;

  struct TBlocco {
    QString Titolo;
    TCelleGriglia Celle;
    double X = 0;
    double Colonna = 0;      // width of a column
    int CaratteriPieni = 0;  // shorter texts move 1 mm right
  };
  std::vector<TBlocco> blocchi;
  // Blocks start 2 mm right of the team columns. The value block follows the percentage block's
  // three columns plus 5 mm, or takes its place when that block is absent.
  double x = xFine + 2;
  if (conPicchetto) {
    const double c = prn.TextWidth(QStringLiteral("9999"));
    blocchi.push_back({QStringLiteral("Picchetto"), CelleDaValori(sistema_.Picchetto), x, c, 3});
    x += 3 * c + 5;
  }
  if (conValori) {
    const double c = prn.TextWidth(QStringLiteral("99999"));
    blocchi.push_back({QStringLiteral("Valori"), CelleDaValori(sistema_.Valori), x, c, 4});
  }

  // Above the rows: the block titles, then the signs of their columns.
  const QString segni[3] = {QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("2")};
  for (const TBlocco& bl : blocchi) {
    prn.TextOut(bl.Titolo, bl.X + (3 * bl.Colonna - prn.TextWidth(bl.Titolo)) / 2, y);
    for (int s = 0; s < 3; ++s) {
      prn.TextOut(segni[s], bl.X + s * bl.Colonna + (bl.Colonna - prn.TextWidth(segni[s])) / 2,
                  y + rh);
    }
  }
  // Rows start below the title line and the sign line.
  const double y0 = y + 2 * rh;
  for (int r = 0; r < kPartiteSegni; ++r) {
    const double top = y0 + r * rh;
    const TPartitaSchedina& m = PartitaSchedina(sistema_.Schedina, r + 1);
    prn.ImpostaPenna(2, Qt::black);
    prn.Rectangle(kMargineSinistro, top, xFine, top + rh);
    Nero(prn);
    prn.TextOut(QString::number(r + 1), xNumero, top + scarto);
    prn.TextOut(Taglia(prn, DaUtf8(m.SquadraCasa.Testo()), larghezzaSquadra - 1), xCasa,
                top + scarto);
    prn.TextOut(Taglia(prn, DaUtf8(m.SquadraFuoriCasa.Testo()), larghezzaSquadra - 1), xFuori,
                top + scarto);
    for (const TBlocco& bl : blocchi) {
      // Celle is indexed by row, so each block must hold a row for every match drawn.
      const TRigaCelle& celle = bl.Celle[static_cast<std::size_t>(r)];
      const std::string* testi[3] = {&celle.Segno1, &celle.SegnoX, &celle.Segno2};
      for (int s = 0; s < 3; ++s) {
        const double xc = bl.X + s * bl.Colonna;
        prn.ImpostaPenna(2, Qt::black);
        prn.Rectangle(xc, top, xc + bl.Colonna, top + rh);
        Nero(prn);
        const QString t = DaUtf8(*testi[s]);
        // Shorter texts move 1 mm right. For example, in the percentage block "45" goes at +1.5
        // and "100" at +0.5.
        prn.TextOut(t, xc + 0.5 + (t.size() < bl.CaratteriPieni ? 1 : 0), top + scarto);
      }
    }
  }
  // y moves below the last row plus 5 mm for the next section.
  y = y0 + kPartiteSegni * rh + 5;
}

bool TStampaProspetto::DisegnaProspetto(TmmPrinter& prn, int copia) {
  if (!prn.Valido()) return false;
  prn.NumerazionePagine = true;
  // The coupon takes a fixed place on the first page; each later section advances y.
  DisegnaCedola(prn, kYCedolaProspetto, kAltezzaCedolaProspetto, copia);
  double y = kYDopoCedola;
  // Participants are listed only when one sheet covers them all, that is, when copies do not
  // follow participants.
  if (!Opzioni.CopiaPerPartecipante && Partecipanti() > 1) DisegnaPartecipanti(prn, y);
  if (PicchettiAbilitati() && Opzioni.Picchetti &&
      (ValoriCompleti(sistema_.Picchetto) || ValoriCompleti(sistema_.Valori))) {
    DisegnaPicchetti(prn, y);
  }
  if (CondizioniAbilitate() && Opzioni.Condizioni) {
    StampaCondizioniSistema(prn, sistema_, y, FontCondizioni(configurazione_.FontCondizioni));
  }
  // The listing goes through the slip model, freshly prepared and set to print every slip,
  // starting at the current y.
  if (TabulatoAbilitato() && Opzioni.Tabulato) {
    TStampaSchedine& s = *schedine_;
    PreparaSchedine();
    s.Tutte = true;
    s.ParserStampa.SetTutte(s.MaxSchedine());
    if (!s.StampaSuTabulato(prn, false, y)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Printing

void TStampaProspetto::PreparaSchedine() {
  TStampaSchedine& s = *schedine_;
  // The slip settings as the configuration now holds them.
  const auto& t = configurazione_.TaraturaSchedine;
  // The type is clamped into the valid range and the orientation comes from the calibration. The
  // mode flags are reset so each caller sets only what it needs.
  s.CurrTipo = std::clamp<int>(t.Tipo, 0, kNumeroTipiSchedina - 1);
  s.CurrDir = t.Orizzontale ? kSchedinaOrizzontale : kSchedinaVerticale;
  s.ImpostaCedolaGenerale(sistema_);
  s.CostoCedola = costo_;
  s.NomeDelSistema = QFileInfo(DaUtf8(sistema_.NomeSistema)).completeBaseName();
  s.Tabulato = false;
  s.StampaDiTaratura = false;
  s.SchedineSingole = false;
  s.PausaTraSchedine = false;
}

bool TStampaProspetto::StampaCedolinaSchedina(int modo, IDestinazioneProspetto& destinazione) {
  // Only printing makes several copies; preview shows one.
  const int copie = modo == kModoStampa ? Copie() : 1;
  // Refusing the orientation window ends the request as a success with nothing printed.
  if (modo == kModoStampa && ChiediOrientamento && !ChiediOrientamento()) return true;
  TStampaSchedine& s = *schedine_;
  const auto& lista = sistema_.Soci.Lista;
  for (int i = 1; i <= copie; ++i) {
    // Preparation resets the name each time, so a copy label never carries over to the next copy.
    PreparaSchedine();
    s.StampaCedolina = true;
    s.CedolaPerProspetto = true;
    // With a single copy, the name stays the system's file name.
    if (copie >= 2) {
      if (Opzioni.CopiaPerPartecipante && PartecipantiConNomi(sistema_.Soci) &&
          i <= static_cast<int>(lista.size())) {
        s.NomeDelSistema = DaUtf8(lista[static_cast<std::size_t>(i - 1)].Nome.Testo());
      } else {
        s.NomeDelSistema = QStringLiteral("Copia Nº ") + QString::number(i);
      }
    }
    const TLavoroProspetto lavoro{QString::fromLatin1(kTitoloLavoroProspetto), modo};
    const bool ok = destinazione.Esegui(lavoro, [&](QPagedPaintDevice& dispositivo) {
      TmmPrinter prn(dispositivo);
      if (!prn.Valido()) return false;
      const bool stampato = s.Stampa(prn) == TEsitoStampa::Stampato;
      // EndDoc runs even when the slip printing failed, and both must succeed.
      return prn.EndDoc() && stampato;
    });
    // Printing stops at the first failed copy.
    if (!ok) return false;
  }
  // PreparaSchedine leaves these two flags alone, so they are cleared here before the model is
  // used for a listing.
  s.StampaCedolina = false;
  s.CedolaPerProspetto = false;
  return true;
}

bool TStampaProspetto::Stampa(int modo, IDestinazioneProspetto& destinazione) {
  messaggio_.clear();
  ApplicaAbilitazioni();
  bool ok = true;
  try {
    // The logo images must exist before any drawing; a thrown std::exception ends in the catch
    // below.
    AssicuraImmaginiLoghi(cartelle_);
    if (Opzioni.Formato == TFormatoProspetto::CedolinaA4) {
      // Coupons on A4 have no page range to count, so the count is left as it was. All copies go
      // into one job.
      if (modo == kModoContaPagine) return true;
      const TLavoroProspetto lavoro{QString::fromLatin1(kTitoloLavoroCedole), modo};
      ok = destinazione.Esegui(lavoro, [&](QPagedPaintDevice& dispositivo) {
        TmmPrinter prn(dispositivo);
        const bool disegnato = DisegnaCedoleA4(prn);
        return prn.EndDoc() && disegnato;
      });
    } else if (modo == kModoContaPagine) {
      // Laid out on a PDF in memory with the printer's page, only to count.
      QBuffer buffer;
      // This branch is also reached with the single coupon format, and it always lays out the full
      // sheet.
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter pdf(&buffer);
      pdf.setPageLayout(destinazione.LayoutPagina());
      TmmPrinter prn(pdf);
      ok = DisegnaProspetto(prn, 1);
      // The page count is read before the document is ended.
      pagineTotali_ = prn.CurrentPage;
      ok = prn.EndDoc() && ok;
      // Only a successful count resets the range to the whole document.
      if (ok) {
        Opzioni.DallaPagina = 1;
        Opzioni.AllaPagina = pagineTotali_;
      }
    } else if (Opzioni.Formato == TFormatoProspetto::Cedolina) {
      ok = StampaCedolinaSchedina(modo, destinazione);
    } else {
      const int copie = modo == kModoStampa ? Copie() : 1;
      // Stops after the first failed copy.
      for (int i = 1; i <= copie && ok; ++i) {
        TLavoroProspetto lavoro{QString::fromLatin1(kTitoloLavoroProspetto), modo};
        // The page range applies only when printing; preview always shows every page.
        if (modo == kModoStampa) {
          lavoro.DaPagina = Opzioni.DallaPagina;
          lavoro.APagina = Opzioni.AllaPagina;
        }
        ok = destinazione.Esegui(lavoro, [&](QPagedPaintDevice& dispositivo) {
          TmmPrinter prn(dispositivo);
          const bool disegnato = DisegnaProspetto(prn, i);
          return prn.EndDoc() && disegnato;
        });
      }
    }
  } catch (const std::exception&) {
    ok = false;
  }
  // Every failure, caught exceptions included, leaves the same message.
  if (!ok) messaggio_ = QString::fromUtf8(kMsgErroreProspetto);
  return ok;
}

}  // namespace calvendo::stampa
