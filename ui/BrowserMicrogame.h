// The embedded browser that drives the Microgame agency site.
//
// The validation is a sequence of steps on pages the program does not own:
// open a page, wait for it, read or set an element, click it, wait for the
// address, a text or a value to show up. Each wait keeps the program's
// events flowing (a nested event loop, the window stays painted and the
// test drivers keep running) and gives up after its time-out; a wait also
// ends at once when the caller asks to stop (the window is closing, or the
// site raised a dialog).
//
// The site talks back through JavaScript dialogs (alert, confirm): the page
// records them instead of showing them, and answers "no" to a confirm. A
// page the site opens in a new window goes to the receipt page, when set.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>
#include <functional>

class QWebEngineView;
class QWebEngineProfile;

namespace calvendo::ui {

class TPaginaMicrogame : public QWebEnginePage {
  Q_OBJECT
 public:
  TPaginaMicrogame(QWebEngineProfile* profilo, QObject* parent = nullptr);

  // The page that receives the windows the site opens (none: they are
  // not opened).
  void ImpostaPaginaNuoveFinestre(QWebEnginePage* pagina) { nuoveFinestre_ = pagina; }
  // The texts of the dialogs the site raised since the last Dimentica.
  const QStringList& Dialoghi() const { return dialoghi_; }
  void DimenticaDialoghi() { dialoghi_.clear(); }

 protected:
  void javaScriptAlert(const QUrl& origine, const QString& messaggio) override;
  bool javaScriptConfirm(const QUrl& origine, const QString& messaggio) override;
  bool javaScriptPrompt(const QUrl& origine, const QString& messaggio, const QString& predefinito,
                        QString* risultato) override;
  QWebEnginePage* createWindow(WebWindowType tipo) override;

 private:
  QWebEnginePage* nuoveFinestre_ = nullptr;
  QStringList dialoghi_;
};

class TBrowserMicrogame {
 public:
  // vista shows pagina (set by the caller).
  explicit TBrowserMicrogame(QWebEngineView* vista);

  // True makes every wait give up at once.
  std::function<bool()> Interrompi;

  QWebEngineView* Vista() const { return vista_; }
  // Starts loading an address; Carica also waits for the page.
  void Apri(const QUrl& indirizzo);
  bool Carica(const QUrl& indirizzo, int attesaMs);
  // An empty page.
  void Svuota();

  // Page wait: the page is loaded (no load running, the document complete,
  // the last load succeeded).
  bool AttendiPagina(int attesaMs);
  // Address wait: the address contains testo (any case).
  bool AttendiIndirizzo(const QString& testo, int attesaMs);
  // Text wait: the page's HTML contains testo (any case).
  bool AttendiTesto(const QString& testo, int attesaMs);
  // Value wait: the element's value (its text for an element without one)
  // equals testo.
  bool AttendiValore(const QString& id, const QString& testo, int attesaMs);
  // Waits until condizione holds; false after attesaMs or when interrupted.
  bool Attendi(const std::function<bool()>& condizione, int attesaMs);

  QString Indirizzo() const;
  // The whole HTML of the page; empty when the page does not answer.
  QString Html();
  // False when the element is missing.
  bool ImpostaValore(const QString& id, const QString& valore);
  bool Clicca(const QString& id);
  // The value of an element (its text when it has no value); trovato is
  // false when the element is missing.
  QString Valore(const QString& id, bool* trovato);
  // Clicks the first link whose HTML contains testo (any case); false when
  // there is none.
  bool CliccaLink(const QString& testo);

  // Runs a script and waits for its result; ok is false when the page did
  // not answer in time.
  QVariant Esegui(const QString& script, bool* ok = nullptr);

  // A JavaScript string literal of a text.
  static QString Letterale(const QString& testo);

 private:
  void Pausa(int ms);
  bool Interrotto() const { return Interrompi && Interrompi(); }

  QWebEngineView* vista_;
  bool caricamento_ = false;
  bool esito_ = true;
  QElapsedTimer dopoClic_;  // since the last click, which may start a load
};

}  // namespace calvendo::ui
