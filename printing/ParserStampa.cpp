/*
 * Parses a comma-separated slip selection into single numbers and ranges, then answers whether a
 * slip is selected and which is the last one. Parse or SetTutte must be called before Contiene or
 * Ultima, since both reset MaxSchedine, Tutte and UltimaSchedinaStampabile.
 */
#include "printing/ParserStampa.h"

#include <QStringList>

namespace calvendo::stampa {

namespace {

// A whole decimal number, nothing else.
bool Numero(const QString& testo, int& valore) {
  bool ok = false;
  valore = testo.toInt(&ok, 10);
  return ok;
}

}  // namespace

bool TParserStampa::Parse(const QString& testo, int maxSc) {
  MaxSchedine = maxSc;
  Tutte = false;
  Lista.clear();
  QString compatto = testo;
  // Blanks and tabs are removed first, so " 1 , 3-5 " reads as "1,3-5".
  compatto.remove(QLatin1Char(' '));
  compatto.remove(QLatin1Char('\t'));
  bool valido = !compatto.isEmpty();
  if (valido) {
    for (const QString& pezzo : compatto.split(QLatin1Char(','))) {
      TParsed p;
      bool buono = false;
      const qsizetype trattino = pezzo.indexOf(QLatin1Char('-'));
      if (trattino >= 0) {
        p.Intervallo = true;
        // The piece splits at its first dash: "3-9" gives Min 3 and Max 9, while "9-3" or a Max
        // above MaxSchedine rejects it.
        buono = Numero(pezzo.left(trattino), p.Min) && Numero(pezzo.mid(trattino + 1), p.Max) &&
                p.Max >= p.Min && p.Max <= MaxSchedine;
      } else {
        buono = Numero(pezzo, p.Num) && p.Num <= MaxSchedine;
      }
      // After the first bad piece the rest is read but no longer selected.
      if (!buono) valido = false;
      if (buono && valido) Lista.push_back(p);
    }
  }
  UltimaSchedinaStampabile = 0;
  // Scans down from MaxSchedine, so the first hit is the highest selected slip: "1,3-5" with maxSc
  // 10 gives 5, and no hit leaves 0.
  for (int n = MaxSchedine; n >= 1; --n) {
    if (Contiene(n)) {
      UltimaSchedinaStampabile = n;
      break;
    }
  }
  return valido;
}

void TParserStampa::SetTutte(int maxSc) {
  MaxSchedine = maxSc;
  Tutte = true;
  UltimaSchedinaStampabile = maxSc;
}

bool TParserStampa::Contiene(int n) const {
  // Lista is ignored here: any n up to maxSc counts.
  if (Tutte) return n <= UltimaSchedinaStampabile;
  for (const TParsed& p : Lista) {
    if (p.Intervallo ? (p.Min <= n && n <= p.Max) : p.Num == n) return true;
  }
  return false;
}

}  // namespace calvendo::stampa
