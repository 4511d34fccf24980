#include "printing/StampaCondizioni.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conditions/Condizionamenti.h"
#include "conditions/CondizioneMisure.h"
#include "conditions/CondizioniArchivio.h"
#include "conditions/CondizioniGruppo.h"
#include "conditions/CondizioniPreset.h"
#include "conditions/CondizioniSegni.h"
#include "conditions/CondizioniValori.h"
#include "conditions/Link.h"
#include "conditions/ListaCondizioni.h"
#include "conditions/Punteggio.h"
#include "conditions/PunteggioInt.h"
#include "document/Configurazione.h"
#include "document/Sistema.h"
#include "printing/mmPrinter.h"

namespace calvendo::stampa {

namespace {

// Measures in millimetres.
constexpr double kSinistra = 8;          // left edge of the contents of a block
constexpr double kMargineBox = 1.3;      // text inset inside a box
constexpr double kDistanzaBox = 2;       // between boxes, and below a row of boxes
constexpr double kBordoBlocco = 6;       // the block's frame, from either side of the page
constexpr double kMargineInferiore = 8;  // a block ends at least this far above the page's bottom
constexpr double kSpazioPagina = 1;      // between a block and the page number
// A block that starts this high is at the top of its page (a new page starts
// its blocks at 2, 4 or 5 mm): it is drawn there whatever its height.
constexpr double kInizioPagina = 5;
constexpr int kPennaSottile = 1;  // pen widths, hundredths of an inch
constexpr int kPennaBlocco = 2;
constexpr int kMaxValoriFinestra = 58;   // a score box shows at most 59 values
constexpr int kCaratteriNome = 12;       // letters of a name box
constexpr int kCaratteriEtichetta = 13;  // letters of a filter column's label
constexpr int kRigheColonnaFiltro = 17;
constexpr std::uint8_t kCodiceColonnaFiltro = 39;
constexpr double kScalaCampo = 0.75;  // the small print of a score set's field
constexpr double kPuntiMinimiCampo = 5;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString Numero3(int n) {
  return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString NomeBlocco(const T_Cond_Common& c) {
  return Q(c.NomeEsteso.empty() ? c.Nome : c.NomeEsteso);
}

// The printer, drawing only when told to. A block is first laid out without
// drawing, to learn where it ends, and then drawn where it fits; fonts and
// pens are set in both passes, since the measures depend on them.
class TTela {
 public:
  TTela(TmmPrinter& prn, bool disegna) : Prn(prn), Disegna(disegna) {}

  TmmPrinter& Prn;
  const bool Disegna;

  void Testo(const QString& t, double x, double y) {
    if (Disegna) Prn.TextOut(t, x, y);
  }
  void Centrato(const QString& t, double y) {
    if (Disegna) Prn.CentraStringa(t, y);
  }
  void Rettangolo(double x1, double y1, double x2, double y2) {
    if (Disegna) Prn.Rectangle(x1, y1, x2, y2);
  }
  void Linea(double x1, double y1, double x2, double y2) {
    if (!Disegna) return;
    Prn.MoveTo(x1, y1);
    Prn.LineTo(x2, y2);
  }
  void Penna(int larghezza) { Prn.ImpostaPenna(larghezza); }
  double L(const QString& t) const { return Prn.TextWidth(t); }
  double A(const QString& t) const { return Prn.TextHeight(t); }
  double Larghezza() const { return Prn.PageWidth(); }
};

// Changes the printer's font while it lives.
class TFontTemporaneo {
 public:
  explicit TFontTemporaneo(TmmPrinter& prn) : prn_(prn), vecchio_(prn.Font()) {}
  ~TFontTemporaneo() { prn_.ImpostaFont(vecchio_); }
  TFontTemporaneo(const TFontTemporaneo&) = delete;
  TFontTemporaneo& operator=(const TFontTemporaneo&) = delete;

  void Grassetto(bool si) {
    QFont f = prn_.Font();
    f.setBold(si);
    prn_.ImpostaFont(f);
  }
  void Scala(double fattore, double minimo) {
    QFont f = prn_.Font();
    if (f.pointSizeF() > 0) f.setPointSizeF(std::max(minimo, f.pointSizeF() * fattore));
    prn_.ImpostaFont(f);
  }
  void Imposta(const QFont& f) { prn_.ImpostaFont(f); }

 private:
  TmmPrinter& prn_;
  QFont vecchio_;
};

// The lowest point a block may reach: a little above the page's bottom, and
// above the page number when the pages are numbered.
double Limite(TmmPrinter& prn) {
  double limite = prn.PageHeight() - kMargineInferiore;
  if (prn.NumerazionePagine) {
    TFontTemporaneo f(prn);
    f.Imposta(QFont(QStringLiteral("Courier New"), 8));
    const QString pagina = QStringLiteral("Pagina Nº ");
    limite = std::min(limite, prn.PageHeight() - prn.TextHeight(pagina) - 10 - kSpazioPagina);
  }
  return limite;
}

// The name of a block in bold, centred on the page at y.
void Titolo(TTela& t, const QString& titolo, double y) {
  TFontTemporaneo f(t.Prn);
  f.Grassetto(true);
  t.Centrato(titolo, y);
}

double AltezzaTitolo(TTela& t, const QString& titolo) {
  TFontTemporaneo f(t.Prn);
  f.Grassetto(true);
  return t.A(titolo);
}

// Lays out a block at top and draws it where it fits: on this page when it
// ends above the limit, otherwise at topNuovaPagina of a new page (a block
// that starts a page is drawn there whatever its height, so that nothing is
// lost). disegna(tela, top) draws the block from top and answers its lower
// edge; top moves to that edge + dopo.
void Piazza(TmmPrinter& prn, double& top, double topNuovaPagina,
            const std::function<double(TTela&, double)>& disegna, double dopo) {
  TTela prova(prn, false);
  const double fondo = disegna(prova, top);
  if (fondo > Limite(prn) && top > kInizioPagina + 0.01) {
    prn.NewPage();
    top = topNuovaPagina;
  }
  TTela tela(prn, true);
  top = disegna(tela, top) + dopo;
}

// The common block: the name in bold centred at top, the body two millimetres
// below it, then a frame (pen 2) from the foot of the name to the lower edge
// of the body. corpo(tela, top) draws the body and answers its lower edge.
void Blocco(TmmPrinter& prn, double& top, const QString& titolo, double topNuovaPagina,
            const std::function<double(TTela&, double)>& corpo) {
  Piazza(
      prn, top, topNuovaPagina,
      [&](TTela& t, double y) {
        t.Penna(kPennaSottile);
        Titolo(t, titolo, y);
        const double hTitolo = AltezzaTitolo(t, titolo);
        const double fondo = std::max(corpo(t, y + hTitolo + 2), y + hTitolo + 2);
        t.Penna(kPennaBlocco);
        t.Rettangolo(kBordoBlocco, y + hTitolo, t.Larghezza() - kBordoBlocco, fondo);
        t.Penna(kPennaSottile);
        return fondo;
      },
      2);
}

// Where the boxes of a block go: side by side from kSinistra, a new row below
// the lowest box so far when the next one does not fit.
struct TPosizione {
  double Left = kSinistra;
  double Top = 0;
  double MaxTop = 0;
};

// ---------------------------------------------------------------------------
// Score set box

struct TFinestra {
  int Da = 0;
  int A = 0;
  int Valori() const { return A - Da + 1; }
};

// The values a box shows: all of a short set; otherwise the span of the
// values that have a state, reaching at least 5 (from 0 when it ends below 6)
// and at most 59 values long.
TFinestra FinestraValori(const T_Punteggio_Common& s) {
  const int np = s.NumPoint;
  if ((np <= 15 || !s.UsaConsecutivita) && np <= 20) return {0, std::max(np, 0)};
  int basso = -1;
  int alto = -1;
  auto esamina = [&](const T_Dati& parte) {
    for (int v = 0; v <= np; ++v) {
      if (parte.Stato(v) == kRifiutato) continue;
      if (basso < 0 || v < basso) basso = v;
      alto = std::max(alto, v);
    }
  };
  // The consecutive counts are looked at too, so that no accepted value of
  // a set is left out of its box.
  if (s.Pt.Usato) esamina(s.Pt);
  if (s.UsaConsecutivita && s.Cs.Usato) esamina(s.Cs);
  if (basso < 0) basso = alto = 0;
  alto = std::max(alto, 5);
  if (alto < 6) basso = 0;
  if (alto - basso > kMaxValoriFinestra) alto = basso + kMaxValoriFinestra;
  return {basso, alto};
}

// One part of a score box (the measure or its consecutive count).
struct TParteBox {
  const T_Dati* Dati;
  QString Etichetta;  // "Pt " or "Cs "
  QString Link;       // "Link A" when the part recovers errors
  QString Tra;        // "Tra 3" when the part adds to a TRA group
  double Larghezza = 0;
};

class TBoxPunteggio {
 public:
  TBoxPunteggio(TTela& t, const T_Punteggio_Common& s) : t_(t), s_(s) {
    if (s.Pt.Usato) parti_.push_back({&s.Pt, QStringLiteral("Pt "), {}, {}});
    if (s.UsaConsecutivita && s.Cs.Usato) parti_.push_back({&s.Cs, QStringLiteral("Cs "), {}, {}});
    for (auto& p : parti_) {
      if (s.UsaRecuperi(*p.Dati)) {
        recupero_ = true;
        p.Link = QStringLiteral("Link %1").arg(QLatin1Char(p.Dati->LinkCode));
      }
      if (p.Dati->TraCode != 0) p.Tra = QStringLiteral("Tra %1").arg(p.Dati->TraCode);
    }
    h_ = t.A(QStringLiteral("13"));
    if (!s.CampoDiDefault(false)) {
      campo_ = QStringLiteral("Campo : %1-%2").arg(s.Campo.Min).arg(s.Campo.Max);
      TFontTemporaneo f(t.Prn);
      f.Scala(kScalaCampo, kPuntiMinimiCampo);
      larghezzaCampo_ = t.L(QStringLiteral(" ")) + t.L(campo_);
    }
    finestra_ = FinestraValori(s);
    Misura();
  }

  double Altezza() const { return t_.A(Q(s_.Nome)) + h_ * (1 + 2 * (recupero_ ? 1 : 0)) + 1; }
  double Larghezza() const { return larghezza_; }
  // Fewer values until the box is no wider than larghezza.
  void Restringi(double larghezza) {
    while (larghezza_ > larghezza && finestra_.A > finestra_.Da) {
      --finestra_.A;
      Misura();
    }
  }

  void Disegna(double left, double top) {
    const double basso = top + Altezza();
    const double righe = top + t_.A(Q(s_.Nome));
    t_.Testo(Q(s_.Nome), left + kMargineBox, top);
    double x = left + kMargineBox;
    for (std::size_t i = 0; i < parti_.size(); ++i) {
      const TParteBox& p = parti_[i];
      if (i > 0) t_.Linea(x - kMargineBox / 2, righe, x - kMargineBox / 2, basso);
      DisegnaParte(p, x, righe);
      x += p.Larghezza + kMargineBox;
    }
    t_.Rettangolo(left, top, left + larghezza_, basso);
    // The field the user kept for the measure, in small print at the right
    // end of the name line (above the box there is no room that another
    // line of the block could not take).
    if (!campo_.isEmpty()) {
      TFontTemporaneo f(t_.Prn);
      f.Scala(kScalaCampo, kPuntiMinimiCampo);
      t_.Testo(campo_, left + larghezza_ - kMargineBox - t_.L(campo_),
               top + (t_.A(Q(s_.Nome)) - t_.A(campo_)) * 0.8);
    }
  }

 private:
  void Misura() {
    colonna_ = t_.L(finestra_.A >= 100 ? QStringLiteral("999") : QStringLiteral("99")) +
               t_.L(QStringLiteral(" ")) / 2;
    etichette_ = t_.L(QStringLiteral("Pt "));
    if (recupero_) {
      etichette_ =
          std::max({etichette_, t_.L(QStringLiteral("Rec ")), t_.L(QStringLiteral("Liv "))});
    }
    double x = kMargineBox;
    for (auto& p : parti_) {
      p.Larghezza = etichette_ + finestra_.Valori() * colonna_;
      const double coda = std::max(t_.L(p.Link), t_.L(p.Tra));
      if (coda > 0) p.Larghezza += t_.L(QStringLiteral(" ")) + coda;
      x += p.Larghezza + kMargineBox;
    }
    larghezza_ = std::max(x, t_.L(Q(s_.Nome)) + larghezzaCampo_ + 2 * kMargineBox);
  }

  void DisegnaParte(const TParteBox& p, double x, double y) {
    t_.Testo(p.Etichetta, x, y);
    if (recupero_) {
      t_.Testo(QStringLiteral("Rec"), x, y + h_);
      t_.Testo(QStringLiteral("Liv"), x, y + 2 * h_);
    }
    const double inizio = x + etichette_;
    for (int v = finestra_.Da; v <= finestra_.A; ++v) {
      const double centro = inizio + (v - finestra_.Da + 0.5) * colonna_;
      const TStatoValore& sv = p.Dati->Dati[static_cast<std::size_t>(v)];
      const QString numero = QString::number(v);
      Cella(sv.Stato == kAccettato ? numero : QStringLiteral("."), centro, y);
      if (recupero_) {
        const bool rec = sv.Stato == kRecupero;
        Cella(rec ? numero : QStringLiteral("."), centro, y + h_);
        Cella(rec ? QString::number(sv.Livello) : QStringLiteral("."), centro, y + 2 * h_);
      }
    }
    const double coda = inizio + finestra_.Valori() * colonna_ + t_.L(QStringLiteral(" "));
    if (!p.Tra.isEmpty()) t_.Testo(p.Tra, coda, y);
    if (!p.Link.isEmpty()) t_.Testo(p.Link, coda, y + h_);
  }

  void Cella(const QString& testo, double centro, double y) {
    t_.Testo(testo, centro - t_.L(testo) / 2, y);
  }

  TTela& t_;
  const T_Punteggio_Common& s_;
  std::vector<TParteBox> parti_;
  bool recupero_ = false;
  double h_ = 0;
  TFinestra finestra_;
  double colonna_ = 0;
  double etichette_ = 0;
  double larghezza_ = 0;
  QString campo_;  // "Campo : min-max" when the field is not the default one
  double larghezzaCampo_ = 0;
};

// The box of a score set at the current position (nothing when the set is
// not in use). With aCapo, a box that does not fit before the right edge
// starts a new row.
void BoxPunteggio(TTela& t, const T_Punteggio_Common& s, TPosizione& p, bool aCapo = true) {
  if (!s.Usato) return;
  TBoxPunteggio box(t, s);
  const double destra = t.Larghezza() - 2;
  box.Restringi(destra - kSinistra);
  if (aCapo && p.Left > kSinistra && p.Left + box.Larghezza() > destra) {
    p.Left = kSinistra;
    p.Top = p.MaxTop;
  }
  box.Disegna(p.Left, p.Top);
  p.MaxTop = std::max(p.MaxTop, p.Top + box.Altezza() + kDistanzaBox);
  p.Left += box.Larghezza() + kDistanzaBox;
}

// ---------------------------------------------------------------------------
// Interval set box

struct TRigheIntervalli {
  std::vector<QString> Righe;
  double Larghezza = 0;
  double Altezza = 0;
};

// The lines of an interval box whose left edge is at left: the accepted
// intervals after "Intervalli Ammessi : ", then on a line of their own the
// intervals in recovery with their levels; a line is broken before an item
// that would pass the right edge.
TRigheIntervalli RigheIntervalli(TTela& t, const T_PunteggioInt_Common& s, double left) {
  TRigheIntervalli r;
  const double spazio = t.Larghezza() - 10 - (left + kMargineBox);
  auto aggiungi = [&](const std::vector<QString>& voci) {
    if (voci.empty()) return;
    QString riga;
    for (const QString& voce : voci) {
      if (!riga.isEmpty() && t.L(riga + voce) > spazio) {
        r.Righe.push_back(riga);
        riga.clear();
      }
      riga += voce;
    }
    r.Righe.push_back(riga);
  };
  std::vector<QString> ammessi;
  std::vector<QString> recupero;
  const int n = std::clamp<int>(s.NumeroDiIntervalli, 0, T_PunteggioInt_Common::kIntervalli);
  for (int i = 0; i < n; ++i) {
    const T_Intervallo& iv = s.Dati[static_cast<std::size_t>(i)];
    const QString estremi = TestoReale(iv.Min) + QLatin1Char('-') + TestoReale(iv.Max);
    if (iv.Stato == kAccettato) {
      ammessi.push_back((ammessi.empty() ? QStringLiteral("Intervalli Ammessi : ") : QString()) +
                        estremi + QStringLiteral("  "));
    } else if (iv.Stato == kRecupero) {
      recupero.push_back(
          (recupero.empty()
               ? QStringLiteral("Intervalli in Recupero (Link %1) : ").arg(QLatin1Char(s.LinkCode))
               : QString()) +
          estremi + QStringLiteral("  (Liv %1)  ").arg(iv.Livello));
    }
  }
  aggiungi(ammessi);
  aggiungi(recupero);
  const QString nome = Q(s.Nome);
  double larghezza = t.L(nome);
  for (const QString& riga : r.Righe) larghezza = std::max(larghezza, t.L(riga.trimmed()));
  r.Larghezza = larghezza + 2 * kMargineBox;
  r.Altezza = t.A(nome) + static_cast<double>(r.Righe.size()) * t.A(QStringLiteral("13")) + 1;
  return r;
}

// The box of an interval set at the current position (nothing when the set
// is not in use). With aCapo, a box whose right edge would pass the page's
// margin starts a new row.
void BoxIntervalli(TTela& t, const T_PunteggioInt_Common& s, TPosizione& p, bool aCapo = true) {
  if (!s.Usato) return;
  TRigheIntervalli r = RigheIntervalli(t, s, p.Left);
  if (aCapo && p.Left > kSinistra && p.Left + r.Larghezza > t.Larghezza() - 6) {
    p.Left = kSinistra;
    p.Top = p.MaxTop;
    r = RigheIntervalli(t, s, p.Left);
  }
  const double h = t.A(QStringLiteral("13"));
  double y = p.Top;
  t.Testo(Q(s.Nome), p.Left + kMargineBox, y);
  y += t.A(Q(s.Nome));
  for (const QString& riga : r.Righe) {
    t.Testo(riga, p.Left + kMargineBox, y);
    y += h;
  }
  t.Rettangolo(p.Left, p.Top, p.Left + r.Larghezza, p.Top + r.Altezza);
  p.MaxTop = std::max(p.MaxTop, p.Top + r.Altezza + kDistanzaBox);
  p.Left += r.Larghezza + kDistanzaBox;
}

// A common block of score sets and interval sets, in the given order.
struct TVoceBlocco {
  const T_Punteggio_Common* Punteggio = nullptr;
  const T_PunteggioInt_Common* Intervalli = nullptr;
};

void BloccoComune(TmmPrinter& prn, double& top, const QString& titolo,
                  const std::vector<TVoceBlocco>& voci) {
  Blocco(prn, top, titolo, 4, [&](TTela& t, double y) {
    TPosizione p{kSinistra, y, y};
    for (const TVoceBlocco& v : voci) {
      if (v.Punteggio != nullptr) BoxPunteggio(t, *v.Punteggio, p);
      if (v.Intervalli != nullptr) BoxIntervalli(t, *v.Intervalli, p);
    }
    return p.MaxTop;
  });
}

// A line of items after a caption at x = kSinistra; an item that would pass
// destra starts a new line aligned after the caption. Answers the top of the
// last line.
double RigaVoci(TTela& t, const QString& didascalia, const std::vector<QString>& voci, double y,
                double destra) {
  const double rientro = kSinistra + t.L(didascalia);
  const double h = t.A(didascalia);
  QString riga = didascalia;
  double x0 = kSinistra;
  for (const QString& voce : voci) {
    if (x0 + t.L(riga + voce) > destra && riga != didascalia && !riga.isEmpty()) {
      t.Testo(riga, x0, y);
      y += h;
      riga.clear();
      x0 = rientro;
    }
    riga += voce;
  }
  t.Testo(riga, x0, y);
  return y;
}

// ---------------------------------------------------------------------------
// Boxes side by side: filter columns and the elements of a Quadro

// The narrow box of a filter column: its label (or "C.F." and its number), a
// row per match with the reference signs and outcomes, and the accepted hits
// and runs of hits as vertical lists.
class TBoxColonnaFiltro {
 public:
  TBoxColonnaFiltro(TTela& t, const T_ColonnaFiltro& cf, int numero) : t_(t), cf_(cf) {
    const std::string etichetta = cf.Etichetta.Testo();
    if (!etichetta.empty()) {
      testa_ = Q(etichetta).left(kCaratteriEtichetta);
      fontTesta_ = QFont(QStringLiteral("Arial"), 6);
    } else {
      testa_ = QStringLiteral("C.F.") + Numero3(numero);
      fontTesta_ = t.Prn.Font();
    }
    riga_ = t.A(QStringLiteral("1X2"));
    cella_ = 3 * t.L(QStringLiteral("X"));
    for (int r = 0; r < kNumeroPartite; ++r) cella_ = std::max(cella_, t.L(TestoPartita(r)) + 1);
    const T_Punteggio& punti = cf.Punti();
    recupero_ = punti.UsaRecuperi(punti.Pt) || punti.UsaRecuperi(punti.Cs);
    lista_ = t.L(recupero_ ? QStringLiteral("(99)") : QStringLiteral("99")) + 1;
    if (punti.Pt.Usato) liste_.push_back({&punti.Pt, QStringLiteral("Pt")});
    if (punti.UsaConsecutivita && punti.Cs.Usato)
      liste_.push_back({&punti.Cs, QStringLiteral("Cs")});
    larghezza_ = cella_ + static_cast<double>(liste_.size()) * lista_;
    {
      TFontTemporaneo f(t.Prn);
      f.Imposta(fontTesta_);
      larghezza_ = std::max(larghezza_, t.L(testa_) + 1);
    }
  }

  double Larghezza() const { return larghezza_; }
  double Altezza() const { return kRigheColonnaFiltro * riga_; }

  void Disegna(double left, double top) {
    {
      TFontTemporaneo f(t_.Prn);
      f.Imposta(fontTesta_);
      t_.Testo(testa_, left + (larghezza_ - t_.L(testa_)) / 2, top);
    }
    const double destra = left + larghezza_;
    t_.Linea(left, top + riga_, destra, top + riga_);
    for (int r = 0; r < kNumeroPartite; ++r) {
      const QString testo = TestoPartita(r);
      t_.Testo(testo, left + (cella_ - t_.L(testo)) / 2, top + (r + 1) * riga_);
    }
    // Thin lines between the sections of the ticket.
    t_.Linea(left, top + 7 * riga_, left + cella_, top + 7 * riga_);
    t_.Linea(left, top + 13 * riga_, left + cella_, top + 13 * riga_);
    double x = left + cella_;
    const T_Punteggio& punti = cf_.Punti();
    for (const auto& [dati, nome] : liste_) {
      t_.Linea(x, top + riga_, x, top + Altezza());
      Centra(nome, x, top + riga_);
      const int ultimo = std::min<int>(punti.NumPoint, kRigheColonnaFiltro - 4);
      for (int v = 0; v <= ultimo; ++v) {
        const std::uint8_t stato = dati->Stato(v);
        const QString numero = QString::number(v);
        const QString testo = stato == kAccettato  ? numero
                              : stato == kRecupero ? QLatin1Char('(') + numero + QLatin1Char(')')
                                                   : QStringLiteral(".");
        Centra(testo, x, top + (v + 2) * riga_);
      }
      if (punti.UsaRecuperi(*dati)) {
        Centra(QStringLiteral("L.%1").arg(QLatin1Char(dati->LinkCode)), x,
               top + (kRigheColonnaFiltro - 1) * riga_);
      }
      x += lista_;
    }
    t_.Rettangolo(left, top, destra, top + Altezza());
  }

 private:
  QString TestoPartita(int r) const {
    const int pos = kPosizioniPartite[static_cast<std::size_t>(r)];
    if (pos <= 20) return Q(SegnoToStr(cf_.Colonna.Segni[static_cast<std::size_t>(pos)]));
    return Q(RisultatiToStr(cf_.Colonna.Risultati[static_cast<std::size_t>(pos - 20)], 2));
  }
  void Centra(const QString& testo, double x, double y) {
    t_.Testo(testo, x + (lista_ - t_.L(testo)) / 2, y);
  }

  TTela& t_;
  const T_ColonnaFiltro& cf_;
  QString testa_;
  QFont fontTesta_;
  double riga_ = 0;
  double cella_ = 0;
  double lista_ = 0;
  bool recupero_ = false;
  std::vector<std::pair<const T_Dati*, QString>> liste_;
  double larghezza_ = 0;
};

// The name box of an element of a Quadro: its number, then the first letters
// of its name one under the other in a narrow frame.
class TBoxNome {
 public:
  TBoxNome(TTela& t, const T_Cond_Common& c, int numero)
      : t_(t), numero_(Numero3(numero)), nome_(Q(c.Nome).left(kCaratteriNome)) {
    hNumero_ = t.A(numero_);
    h_ = t.A(QStringLiteral("1X2"));
    larghezza_ = std::max(3 * t.L(QStringLiteral("X")), t.L(numero_));
  }

  double Larghezza() const { return larghezza_; }
  double Altezza() const { return hNumero_ + kCaratteriNome * 1.1 * h_ + 2; }

  void Disegna(double left, double top) {
    t_.Testo(numero_, left, top);
    for (int i = 0; i < nome_.size(); ++i) {
      const QString lettera = nome_.mid(i, 1);
      t_.Testo(lettera, left + (larghezza_ - t_.L(lettera)) / 2, top + hNumero_ + 1 + i * 0.9 * h_);
    }
    t_.Rettangolo(left, top + hNumero_, left + larghezza_, top + Altezza());
  }

 private:
  TTela& t_;
  QString numero_;
  QString nome_;
  double hNumero_ = 0;
  double h_ = 0;
  double larghezza_ = 0;
};

// The relation of a Quadro: its preset, or its "Accettate" box.
QString ParolaPreset(T_Preset p) {
  switch (p) {
    case T_Preset::rpAND:
      return QStringLiteral("AND");
    case T_Preset::rpOR:
      return QStringLiteral("OR");
    case T_Preset::rpXOR:
      return QStringLiteral("XOR");
    case T_Preset::rpNOT:
      return QStringLiteral("NOT");
  }
  return {};
}

// One block of boxes side by side: the elements in use of g from index da on
// (filter columns as their grid, other elements of a Quadro as name boxes,
// numbered by their place in the list). The first block is headed by the
// group's name (and the Quadro's relation). Answers the index of the element
// that did not fit and starts the next block, or -1.
int BloccoRiquadri(TTela& t, T_CondizionatoreMultiplo& g, const T_Quadro* quadro, int da,
                   bool primo, double& top) {
  const double larghezzaPagina = t.Larghezza();
  t.Penna(kPennaSottile);
  if (primo) {
    const QString titolo = NomeBlocco(g);
    Titolo(t, titolo, top);
    top += AltezzaTitolo(t, titolo);
  }
  const double bloccoTop = top;
  top += 2;
  if (primo && quadro != nullptr) {
    if (quadro->RelazioniPreset) {
      t.Testo(QStringLiteral("Relazione tra le Condizioni : ") + ParolaPreset(quadro->Preset),
              kSinistra, top);
      top += t.A(QStringLiteral("Rel")) + 2;
    } else {
      TPosizione p{kSinistra, top, top};
      BoxPunteggio(t, quadro->Accettate, p, false);
      top = p.MaxTop;
    }
  }
  TPosizione p{kSinistra, top + 2, top + 2};
  int prossimo = -1;
  const auto& elementi = g.Lista.Elementi();
  for (int i = da; i < static_cast<int>(elementi.size()); ++i) {
    T_Cond_Common& el = *elementi[static_cast<std::size_t>(i)];
    if (!el.Utilizzato) continue;
    const auto* cf =
        el.Codice == kCodiceColonnaFiltro ? dynamic_cast<T_ColonnaFiltro*>(&el) : nullptr;
    if (cf == nullptr && quadro == nullptr) continue;
    double larghezza = 0;
    double altezza = 0;
    std::optional<TBoxColonnaFiltro> boxCf;
    std::optional<TBoxNome> boxNome;
    if (cf != nullptr) {
      boxCf.emplace(t, *cf, i + 1);
      larghezza = boxCf->Larghezza();
      altezza = boxCf->Altezza();
    } else {
      boxNome.emplace(t, el, i + 1);
      larghezza = boxNome->Larghezza();
      altezza = boxNome->Altezza();
    }
    if (p.Left > kSinistra && p.Left + larghezza + kDistanzaBox > larghezzaPagina - 4) {
      prossimo = i;
      break;
    }
    if (boxCf) boxCf->Disegna(p.Left, p.Top);
    if (boxNome) boxNome->Disegna(p.Left, p.Top);
    p.Left += larghezza + kDistanzaBox;
    p.MaxTop = std::max(p.MaxTop, p.Top + altezza + kDistanzaBox);
  }
  t.Penna(kPennaBlocco);
  t.Rettangolo(kBordoBlocco, bloccoTop, larghezzaPagina - kBordoBlocco, p.MaxTop);
  t.Penna(kPennaSottile);
  top = p.MaxTop + 2;
  return prossimo;
}

// The boxes of a group in as many blocks as they need, one below the other;
// a block that would end too low goes to a new page.
void StampaRiquadri(TmmPrinter& prn, T_CondizionatoreMultiplo& g, const T_Quadro* quadro,
                    double& top) {
  int da = 0;
  bool primo = true;
  while (true) {
    int prossimo = -1;
    Piazza(
        prn, top, 2,
        [&](TTela& t, double y) {
          prossimo = BloccoRiquadri(t, g, quadro, da, primo, y);
          return y - 2;
        },
        2);
    if (prossimo < 0) return;
    top -= 2;
    da = prossimo;
    primo = false;
  }
}

// ---------------------------------------------------------------------------
// The blocks of each kind

void StampaElementi(TmmPrinter& prn, T_CondizionatoreMultiplo& g, double& top,
                    const T_Schedina* schedina) {
  for (const auto& el : g.Lista.Elementi()) {
    if (top > prn.PageHeight()) {
      prn.NewPage();
      top = 5;
    }
    if (el->Utilizzato && el->Codice != kCodiceColonnaFiltro) {
      StampaCondizione(prn, *el, top, schedina);
    }
  }
}

// The numbers of the accepted values of a part, separated by ",".
QString ValoriAccettati(const T_Punteggio_Common& s, const T_Dati& parte) {
  QStringList v;
  for (int i = 0; i <= s.NumPoint; ++i) {
    if (parte.Stato(i) == kAccettato) v << QString::number(i);
  }
  return v.join(QLatin1Char(','));
}

// A line of text at x = kSinistra, vertically centred on the box that follows
// it 6 mm further right.
void TestoEBox(TTela& t, const QString& testo, double y, TPosizione& p,
               const T_Punteggio_Common* punteggio, const T_PunteggioInt_Common* intervalli) {
  double altezza = t.A(testo);
  if (punteggio != nullptr && punteggio->Usato) altezza = AltezzaBoxPunteggio(t.Prn, *punteggio);
  if (intervalli != nullptr && intervalli->Usato) {
    altezza = RigheIntervalli(t, *intervalli, kSinistra + t.L(testo) + 6).Altezza;
  }
  t.Testo(testo, kSinistra, y + (altezza - t.A(testo)) / 2);
  p = {kSinistra + t.L(testo) + 6, y, y + t.A(testo) + kDistanzaBox};
  if (punteggio != nullptr) BoxPunteggio(t, *punteggio, p, false);
  if (intervalli != nullptr) BoxIntervalli(t, *intervalli, p, false);
}

void StampaSegniConsecutivi(TmmPrinter& prn, T_SegniConsecutivi& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    const QString testo = QStringLiteral("Con ") + ValoriAccettati(c.NumSegni(), c.NumSegni().Pt) +
                          QStringLiteral(" Segni ") + Q(SegnoToStr(c.Segno));
    TPosizione p;
    TestoEBox(t, testo, y, p, &c.Consecutivita(), nullptr);
    return p.MaxTop;
  });
}

void StampaSequela(TmmPrinter& prn, T_Sequela& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    const QString riga = QStringLiteral(
                             "Sequela %1   Lunghezza : %2   Passo Trovata : %3   "
                             "Passo NonTrovata : %4")
                             .arg(Q(c.Etichetta()))
                             .arg(c.Lunghezza)
                             .arg(c.PassoTrovata)
                             .arg(c.PassoNonTrovata);
    t.Testo(riga, kSinistra, y);
    const double sotto = y + t.A(riga) + 1;
    TPosizione p{kSinistra, sotto, sotto};
    BoxPunteggio(t, c.Presenze(), p, false);
    return p.MaxTop;
  });
}

// "1", "1-3" for consecutive distances, "1, 3, 5" otherwise.
QString TestoDistanze(const std::vector<std::int32_t>& d) {
  if (d.empty()) return {};
  if (d.size() == 1) return QString::number(d.front());
  bool consecutive = true;
  for (std::size_t i = 1; i < d.size(); ++i) consecutive = consecutive && d[i] == d[i - 1] + 1;
  if (consecutive) return QStringLiteral("%1-%2").arg(d.front()).arg(d.back());
  QStringList v;
  for (std::int32_t x : d) v << QString::number(x);
  return v.join(QStringLiteral(", "));
}

void StampaRipetizioni(TmmPrinter& prn, T_Ripetizioni& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    const QString testo =
        QStringLiteral("Concorsi precedenti : ") + TestoDistanze(c.ConcorsiPrecedenti);
    TPosizione p;
    if (c.TipoSomma) {
      TestoEBox(t, testo, y, p, nullptr, &c.Somma);
    } else {
      TestoEBox(t, testo, y, p, &c.Punti, nullptr);
    }
    return p.MaxTop;
  });
}

QString Squadra(const T_Schedina* schedina, int slot, bool casa) {
  if (schedina == nullptr) return {};
  const TPartitaSchedina& p = (*schedina)[static_cast<std::size_t>(slot)];
  return Q(casa ? p.SquadraCasa.Testo() : p.SquadraFuoriCasa.Testo());
}

void StampaPuntiSquadra(TmmPrinter& prn, T_PuntiSquadra& c, double& top,
                        const T_Schedina* schedina) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    std::vector<QString> voci;
    for (int i = 1; i <= 20; ++i) {
      const TSquadreScelte& s = c.Squadre[static_cast<std::size_t>(i)];
      if (!s.Casa && !s.FuoriCasa) continue;
      QString voce = QString::number(i) + QStringLiteral(") ");
      if (s.Casa) {
        voce += Squadra(schedina, i, true) +
                (s.FuoriCasa ? QStringLiteral("-") : QStringLiteral("(c)   "));
      }
      if (s.FuoriCasa) {
        voce += Squadra(schedina, i, false) +
                (s.Casa ? QStringLiteral("    ") : QStringLiteral("(f)   "));
      }
      voci.push_back(voce);
    }
    const QString didascalia = QStringLiteral("Squadre :  ");
    const double ultima = RigaVoci(t, didascalia, voci, y, t.Larghezza() - 8);
    const double sotto = ultima + t.A(didascalia) + 1;
    TPosizione p{kSinistra, sotto, sotto};
    BoxPunteggio(t, c.Punteggi(), p, false);
    return p.MaxTop;
  });
}

void StampaValori(TmmPrinter& prn, T_CondValori& c, double& top, const T_Schedina* schedina) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    std::vector<QString> voci;
    for (int i = 1; i <= 20; ++i) {
      if (!c.Partite[static_cast<std::size_t>(i)]) continue;
      voci.push_back(QString::number(i) + QStringLiteral(") ") + Squadra(schedina, i, true) +
                     QLatin1Char('-') + Squadra(schedina, i, false) + QStringLiteral("  "));
    }
    const QString didascalia = QStringLiteral("Partite :  ");
    const double ultima = RigaVoci(t, didascalia, voci, y, t.Larghezza() - 20);
    const double sotto = ultima + t.A(didascalia) + 1;
    TPosizione p{kSinistra, sotto, sotto};
    BoxIntervalli(t, c.ValoriAmmessi, p, false);
    return p.MaxTop;
  });
}

void StampaGemelliTra(TmmPrinter& prn, T_GemelliTra& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 4, [&](TTela& t, double y) {
    const QString gruppo = QStringLiteral("Gruppo Tra : %1").arg(c.GruppoTra);
    const QString punteggio = QStringLiteral("Punteggio : %1").arg(c.Punteggio);
    const double altezzaBox = c.Gemelli.Usato ? AltezzaBoxPunteggio(t.Prn, c.Gemelli) : 0;
    t.Testo(gruppo, kSinistra, y);
    t.Testo(punteggio, kSinistra, y + altezzaBox / 2);
    TPosizione p{kSinistra + t.L(punteggio) + 15, y, y};
    BoxPunteggio(t, c.Gemelli, p, false);
    return std::max(p.MaxTop, y + altezzaBox / 2 + t.A(punteggio) + 2);
  });
}

void StampaPreset(TmmPrinter& prn, T_CondizioniPreset_Common& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 4, [&](TTela& t, double y) {
    std::vector<QString> voci;
    for (const T_Preset_Elem& e : c.Lista) {
      if (e.Selezionato())
        voci.push_back(QLatin1Char('"') + Q(e.Etichetta.Testo()) + QStringLiteral("\"  "));
    }
    const QString didascalia = QStringLiteral("Condizioni utilizzate : ");
    y = RigaVoci(t, didascalia, voci, y, t.Larghezza() - 8);
    y += t.A(didascalia) + 1;
    const QString relazione =
        QStringLiteral("Condizioni da verificare : ") +
        (c.RelazioneAnd
             ? QStringLiteral("Tutte")
             : QStringLiteral("Minimo %1  Massimo %2").arg(c.MinCondVer).arg(c.MaxCondVer));
    t.Testo(relazione, kSinistra, y);
    return y + t.A(relazione) + 2;
  });
}

void StampaColonnaFiltroSola(TmmPrinter& prn, T_ColonnaFiltro& c, double& top) {
  Blocco(prn, top, NomeBlocco(c), 2, [&](TTela& t, double y) {
    TBoxColonnaFiltro box(t, c, 1);
    box.Disegna(kSinistra, y);
    return y + box.Altezza() + kDistanzaBox;
  });
}

}  // namespace

QString TestoReale(double valore) {
  QString t = QString::number(valore, 'f', 8);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  if (t == QStringLiteral("-0")) t = QStringLiteral("0");
  const QString separatore = QLocale().decimalPoint();
  if (separatore != QStringLiteral(".")) t.replace(QLatin1Char('.'), separatore);
  return t;
}

double AltezzaBoxPunteggio(TmmPrinter& prn, const T_Punteggio_Common& set) {
  TTela t(prn, false);
  return TBoxPunteggio(t, set).Altezza();
}

void StampaCondizione(TmmPrinter& prn, T_Cond_Common& c, double& top, const T_Schedina* schedina) {
  if (auto* q = dynamic_cast<T_Quadro*>(&c)) {
    StampaRiquadri(prn, *q, q, top);
    StampaElementi(prn, *q, top, schedina);
    return;
  }
  if (auto* cf = dynamic_cast<T_GestoreListaCF*>(&c)) {
    StampaRiquadri(prn, *cf, nullptr, top);
    return;
  }
  if (auto* g = dynamic_cast<T_CondizionatoreMultiplo*>(&c)) {
    StampaElementi(prn, *g, top, schedina);
    return;
  }
  const QString titolo = NomeBlocco(c);
  if (auto* x = dynamic_cast<T_SegniConsecutivi*>(&c)) return StampaSegniConsecutivi(prn, *x, top);
  if (auto* x = dynamic_cast<T_Sequela*>(&c)) return StampaSequela(prn, *x, top);
  if (auto* x = dynamic_cast<T_ColonnaFiltro*>(&c)) return StampaColonnaFiltroSola(prn, *x, top);
  if (auto* x = dynamic_cast<T_PuntiSquadra*>(&c))
    return StampaPuntiSquadra(prn, *x, top, schedina);
  if (auto* x = dynamic_cast<T_CondValori*>(&c)) return StampaValori(prn, *x, top, schedina);
  if (auto* x = dynamic_cast<T_Ripetizioni*>(&c)) return StampaRipetizioni(prn, *x, top);
  if (auto* x = dynamic_cast<T_GemelliTra*>(&c)) return StampaGemelliTra(prn, *x, top);
  if (auto* x = dynamic_cast<T_CondizioniPreset_Common*>(&c)) return StampaPreset(prn, *x, top);
  std::vector<TVoceBlocco> voci;
  if (auto* r = dynamic_cast<T_Ritardi_IC*>(&c)) {
    voci = {{nullptr, &r->SommaRitardi}, {nullptr, &r->SommaIC}};
  } else if (auto* tra = dynamic_cast<T_PuntiTra*>(&c)) {
    for (int g = 1; g <= kGruppiTra; ++g) voci.push_back({nullptr, &tra->PuntiAmmessi(g)});
  } else if (auto* m = dynamic_cast<T_CondizioneMisure*>(&c)) {
    for (int i = 0; i < m->NumeroSet(); ++i) voci.push_back({&m->Set(i), nullptr});
  }
  BloccoComune(prn, top, titolo, voci);
}

void StampaLink(TmmPrinter& prn, T_Link_Common& link, double& top) {
  std::vector<TVoceBlocco> voci;
  for (const auto& rec : link.RecPtr) {
    if (rec) voci.push_back({&rec->ErroriTotaliAmmessi, nullptr});
  }
  if (link.ErroriTotaliAmmessiLinks) voci.push_back({link.ErroriTotaliAmmessiLinks.get(), nullptr});
  BloccoComune(prn, top, QStringLiteral("Link"), voci);
}

bool StampaCondizioniSistema(TmmPrinter& prn, T_Sistema& s, double& top) {
  s.InizializzaSviluppo();
  TCondizionamenti& cnd = s.Condizionamenti();
  T_GestoreCondizionamenti& g = cnd.Gestore;
  if (g.NumeroCondizioniAttive() == 0) return false;
  g.ImpostaTuttiNomiEstesi();
  TFontTemporaneo font(prn);
  const QString titolo = QStringLiteral("Elenco delle condizioni del sistema");
  const double spazio = prn.TextHeight(QStringLiteral("XXXXXX")) + 3;
  // The title goes with the first block: never alone at the foot of a page.
  if (top + spazio + 2 * prn.TextHeight(titolo) > Limite(prn)) {
    prn.NewPage();
    top = 5;
  }
  font.Grassetto(true);
  prn.CentraStringa(titolo, top);
  font.Grassetto(false);
  top += spazio;
  for (T_Cond_Common* c : g.CondizioniAttive) StampaCondizione(prn, *c, top, &s.Schedina);
  if (!cnd.Link.LinkUtilizzati.empty() && cnd.Link.AlmenoUno) StampaLink(prn, cnd.Link, top);
  return true;
}

bool StampaCondizioniSistema(TmmPrinter& prn, T_Sistema& s, double& top,
                             const QFont& fontCondizioni) {
  TFontTemporaneo font(prn);
  font.Imposta(fontCondizioni);
  return StampaCondizioniSistema(prn, s, top);
}

QFont FontCondizioni(const TFontRecord& record) {
  QFont f(Q(record.Nome.Testo()));
  f.setPointSize(record.Punti > 0 ? record.Punti : 8);
  f.setBold((record.Stile & TFontRecord::kGrassetto) != 0);
  f.setItalic((record.Stile & TFontRecord::kCorsivo) != 0);
  f.setUnderline((record.Stile & TFontRecord::kSottolineato) != 0);
  f.setStrikeOut((record.Stile & TFontRecord::kBarrato) != 0);
  return f;
}

}  // namespace calvendo::stampa
