/*
 * Chooses, loads, merges and saves column files for a column-list manager. Paths go from QString
 * to the model through QFile's file-name encoding. Loading reports the model's error text under a
 * fixed message. ImpostaDaFile and ImpostaDaMemoria share one sequence: fill the list, merge it,
 * pass the read and merged counts to the caller's callback, then run the given form modally.
 * Stopping the merge ends the command without the callback or the form.
 */
#include "ui/DialoghiColonne.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <new>
#include <string>

#include "model/FileBinario.h"
#include "ui/DialogoFile.h"
#include "ui/Messaggi.h"

namespace calvendo::ui {

namespace {

const QString kErroreCaricamento = QStringLiteral("Impossibile Caricare Il File Colonnare");

// The message and, below it, what went wrong (the reason names the file).
QString ErroreCaricamento(const std::string& motivo) {
  return kErroreCaricamento + QStringLiteral("\n\n") + QString::fromStdString(motivo);
}

// decodeName and encodeName convert between QString and QFile's local file-name encoding.
QString DaPercorso(const std::filesystem::path& p) {
  return QFile::decodeName(p.c_str());
}
std::filesystem::path APercorso(const QString& s) {
  return std::filesystem::path(QFile::encodeName(s).toStdString());
}

// The hourglass while a file is read, the arrow back however the reading ends.
class TCursoreAttesa {
 public:
  TCursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursoreAttesa() { Ripristina(); }
  TCursoreAttesa(const TCursoreAttesa&) = delete;
  TCursoreAttesa& operator=(const TCursoreAttesa&) = delete;
  // The override cursor stacks in Qt, so attivo_ lets it be restored exactly once, whether the
  // call comes from an early Ripristina or from the destructor.
  void Ripristina() {
    if (attivo_) QApplication::restoreOverrideCursor();
    attivo_ = false;
  }

 private:
  bool attivo_ = true;
};

}  // namespace

QString ScegliFileColonnare(QWidget* parent, const TCartelle& cartelle) {
  TDialogoFile d;
  d.Titolo = QStringLiteral("Seleziona il File Colonnare");
  d.Filtro = QStringLiteral("File Colonnare (*.Bcl *.bcl)");
  d.Estensione = QStringLiteral("Bcl");
  d.Cartella = DaPercorso(cartelle.Colonne);
  d.NomeOggetto = QStringLiteral("SelezionaFileColonnare");
  d.SoloQt = true;
  return ScegliFile(parent, d);
}

QString CaricaDaFileConNome(QWidget* parent, T_GestoreListaColonne& lista,
                            const TCartelle& cartelle) {
  const QString scelto = ScegliFileColonnare(parent, cartelle);
  if (scelto.isEmpty()) return {};
  // The list changes only when the whole file has been read.
  std::string errore;
  if (!lista.CaricaDaPercorso(APercorso(scelto), &errore)) {
    MessaggioProgramma(parent, TipoMessaggio::Errore, ErroreCaricamento(errore));
    return {};
  }
  return scelto;
}

QString TestoColonneAccorpate(std::int64_t lette, std::int64_t accorpate) {
  const QLocale l;
  QString testo = l.toString(static_cast<qlonglong>(lette)) +
                  (lette == 1 ? QStringLiteral(" colonna") : QStringLiteral(" colonne"));
  if (accorpate != lette) {
    testo += QStringLiteral(", ") + l.toString(static_cast<qlonglong>(accorpate)) +
             QStringLiteral(" dopo l'accorpamento");
  }
  return testo;
}

namespace {

// Merges the list; false when the user stopped the merge.
bool Accorpa(T_GestoreListaColonne& lista) {
  double indice = 0;
  lista.Accorpa(indice);
  // The merge signals that it was stopped by leaving -1 in its index argument.
  return indice != -1;
}

}  // namespace

bool ImpostaDaFile(QWidget* parent, T_GestoreListaColonne& lista, const TCartelle& cartelle,
                   QDialog* form,
                   const std::function<void(const TColonneImpostate&)>& primaDiMostrare) {
  // The cost is reset before the dialog opens, so it is zero even when the user cancels the choice
  // or the load fails.
  lista.CostoCalcolato = 0;
  const QString scelto = ScegliFileColonnare(parent, cartelle);
  if (scelto.isEmpty()) return false;

  TCursoreAttesa cursore;
  std::string errore;
  if (!lista.CaricaDaPercorso(APercorso(scelto), &errore)) {
    // The arrow comes back before the error box, so the box is not shown under the hourglass.
    cursore.Ripristina();
    MessaggioProgramma(parent, TipoMessaggio::Errore, ErroreCaricamento(errore));
    return false;
  }
  cursore.Ripristina();
  // An empty file ends the command as a success, with no merge, no callback and no form.
  if (lista.NumeroDiColonne == 0) return true;
  // Accorpate starts at 0 and gets the count left after the merge, once the merge has finished.
  TColonneImpostate impostate{QFileInfo(scelto).completeBaseName(), lista.NumeroDiColonne, 0};
  // Stopping the merge stops the command: the half-merged list is not shown.
  if (!Accorpa(lista)) return false;
  impostate.Accorpate = lista.NumeroDiColonne;
  if (primaDiMostrare) primaDiMostrare(impostate);
  // The form runs modally and its result is not used; only a stopped merge returns false.
  if (form != nullptr) form->exec();
  return true;
}

bool ImpostaDaMemoria(T_GestoreListaColonne& lista, T_ListaColonne sorgente, QDialog* form,
                      const std::function<void(const TColonneImpostate&)>& primaDiMostrare) {
  // The list is filled from the source before the count is taken, so Lette is the copied count
  // before merging.
  lista.Copia(sorgente);
  TColonneImpostate impostate{QString(), lista.NumeroDiColonne, 0};
  if (!Accorpa(lista)) return false;
  impostate.Accorpate = lista.NumeroDiColonne;
  if (primaDiMostrare) primaDiMostrare(impostate);
  if (form != nullptr) form->exec();
  return true;
}

bool SalvaColonneSuDisco(QWidget* parent, const T_GestoreListaColonne& lista,
                         const TCartelle& cartelle) {
  QString scelto;
  try {
    TDialogoFile d;
    d.Salvataggio = true;
    d.Titolo = QStringLiteral("Salva le Colonne");
    d.Filtro = QStringLiteral("Bcl file (*.Bcl *.bcl)");
    d.Estensione = QStringLiteral("Bcl");
    d.Cartella = DaPercorso(cartelle.Colonne);
    d.NomeOggetto = QStringLiteral("SalvaColonne");
    d.SoloQt = true;
    scelto = ScegliFile(parent, d);
    if (scelto.isEmpty()) return false;
  } catch (const std::bad_alloc&) {
    MessaggioProgramma(parent, TipoMessaggio::Errore, QStringLiteral("Risorse Esaurite"));
    return false;
  }

  // An existing file is overwritten only after an explicit Yes; No or closing the box cancels the
  // save.
  if (QFileInfo::exists(scelto) &&
      MessaggioProgramma(parent, TipoMessaggio::Conferma,
                         QStringLiteral("Il File è già Presente su Disco. Vuoi Sovrascriverlo ?"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  std::string errore;
  if (!lista.SalvaSuFile(APercorso(scelto), &errore)) {
    // The text of errore is not added here; the user sees only the fixed message.
    MessaggioProgramma(parent, TipoMessaggio::Errore,
                       QStringLiteral("Errore Durante la Scrittura del File Colonnare"));
    return false;
  }
  return true;
}

}  // namespace calvendo::ui
