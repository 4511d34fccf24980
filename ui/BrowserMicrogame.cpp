/*
 * Drives a QWebEngineView through a remote site by running small scripts and polling for
 * conditions. Each wait spins a local event loop, so the program stays responsive while it waits.
 * Apri, Carica and Svuota start loads and reset the load flags, and the view's loadStarted and
 * loadFinished signals keep caricamento_ and esito_ current. The Attendi family polls a condition
 * every kPassoAttesa ms until it holds, time runs out or Interrompi answers true. Conditions read
 * the page through Esegui, which blocks until runJavaScript answers or kAttesaScript passes.
 * Clicks restart dopoClic_, so a page wait right after one does not trust the old page.
 */
#include "ui/BrowserMicrogame.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <memory>

namespace calvendo::ui {

namespace {

// How often a wait looks again.
constexpr int kPassoAttesa = 50;
// A click may start a load a moment later: a page wait right after a click
// gives it this long to show up.
constexpr int kAvvioCaricamento = 150;
// The most a script is waited for.
constexpr int kAttesaScript = 5000;

}  // namespace

TPaginaMicrogame::TPaginaMicrogame(QWebEngineProfile* profilo, QObject* parent)
    : QWebEnginePage(profilo, parent) {}

void TPaginaMicrogame::javaScriptAlert(const QUrl&, const QString& messaggio) {
  // An alert is only recorded: nothing is shown and the page's script goes on at once.
  dialoghi_.append(messaggio);
}

bool TPaginaMicrogame::javaScriptConfirm(const QUrl&, const QString& messaggio) {
  dialoghi_.append(messaggio);
  // Returning false makes the site's confirm see a refusal.
  return false;
}

bool TPaginaMicrogame::javaScriptPrompt(const QUrl&, const QString& messaggio, const QString&,
                                        QString*) {
  dialoghi_.append(messaggio);
  // Returning false tells the page the prompt was cancelled; the message is kept like any other
  // dialog.
  return false;
}

QWebEnginePage* TPaginaMicrogame::createWindow(WebWindowType) {
  // With no receiving page set this returns nullptr, and the site's new window is not created.
  return nuoveFinestre_;
}

TBrowserMicrogame::TBrowserMicrogame(QWebEngineView* vista) : vista_(vista) {
  // The view is the context object of both connections, so they are dropped when the view is
  // destroyed.
  QObject::connect(vista_, &QWebEngineView::loadStarted, vista_, [this] { caricamento_ = true; });
  QObject::connect(vista_, &QWebEngineView::loadFinished, vista_, [this](bool ok) {
    caricamento_ = false;
    esito_ = ok;
  });
}

void TBrowserMicrogame::Apri(const QUrl& indirizzo) {
  // The load starts a little later: until then the old page must not count.
  caricamento_ = true;
  // esito_ is reset so that the previous load's failure cannot end the next page wait before
  // loadFinished reports this load.
  esito_ = true;
  vista_->load(indirizzo);
}

bool TBrowserMicrogame::Carica(const QUrl& indirizzo, int attesaMs) {
  Apri(indirizzo);
  return AttendiPagina(attesaMs);
}

void TBrowserMicrogame::Svuota() {
  Apri(QUrl(QStringLiteral("about:blank")));
}

bool TBrowserMicrogame::AttendiPagina(int attesaMs) {
  const bool completa = Attendi(
      [this] {
        // For kAvvioCaricamento ms after a click the page never counts as ready. For example,
        // after a click at 0 ms the checks at 0, 50 and 100 ms answer false, which gives the click
        // time to raise loadStarted.
        if (dopoClic_.isValid() && dopoClic_.elapsed() < kAvvioCaricamento) return false;
        if (caricamento_) return false;
        if (!esito_) return true;  // failed: no use waiting longer
        bool ok = false;
        // If the page does not answer within kAttesaScript, ok stays false and the wait goes on.
        const QVariant stato = Esegui(QStringLiteral("document.readyState"), &ok);
        return ok && stato.toString() == QLatin1String("complete");
      },
      attesaMs);
  // A wait that ended because the load failed still returns false here, because esito_ is false.
  return completa && esito_;
}

bool TBrowserMicrogame::AttendiIndirizzo(const QString& testo, int attesaMs) {
  return Attendi([this, testo] { return Indirizzo().contains(testo, Qt::CaseInsensitive); },
                 attesaMs);
}

bool TBrowserMicrogame::AttendiTesto(const QString& testo, int attesaMs) {
  return Attendi([this, testo] { return Html().contains(testo, Qt::CaseInsensitive); }, attesaMs);
}

bool TBrowserMicrogame::AttendiValore(const QString& id, const QString& testo, int attesaMs) {
  return Attendi(
      [this, id, testo] {
        bool trovato = false;
        // trovato is checked because a missing element yields an empty string; without the check
        // it would match an empty testo.
        return Valore(id, &trovato) == testo && trovato;
      },
      attesaMs);
}

bool TBrowserMicrogame::Attendi(const std::function<bool()>& condizione, int attesaMs) {
  QElapsedTimer tempo;
  tempo.start();
  while (true) {
    // Interruption is checked before the condition, so a stop request wins even when the condition
    // already holds.
    if (Interrotto()) return false;
    if (condizione()) return true;
    if (tempo.elapsed() >= attesaMs) return false;
    // Pausa runs a nested event loop, so loads, signals and script answers are processed between
    // two checks.
    Pausa(kPassoAttesa);
  }
}

QString TBrowserMicrogame::Indirizzo() const {
  return vista_->url().toString();
}

QString TBrowserMicrogame::Html() {
  // A page without a document element gives an empty string. A script that does not answer in time
  // gives an invalid QVariant, whose text is also empty.
  return Esegui(
             QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''"))
      .toString();
}

bool TBrowserMicrogame::ImpostaValore(const QString& id, const QString& valore) {
  // id and value enter the script as escaped literals made by Letterale. The input and change
  // events are dispatched so that the page's listeners see the new value.
  return Esegui(QStringLiteral("(function () {"
                               "  var e = document.getElementById(%1);"
                               "  if (!e) return false;"
                               "  e.value = %2;"
                               "  e.dispatchEvent(new Event('input', {bubbles: true}));"
                               "  e.dispatchEvent(new Event('change', {bubbles: true}));"
                               "  return true;"
                               "})()")
                    .arg(Letterale(id), Letterale(valore)))
      .toBool();
}

bool TBrowserMicrogame::Clicca(const QString& id) {
  const bool fatto = Esegui(QStringLiteral("(function () {"
                                           "  var e = document.getElementById(%1);"
                                           "  if (!e) return false;"
                                           "  e.click();"
                                           "  return true;"
                                           "})()")
                                .arg(Letterale(id)))
                         .toBool();
  // The click timer restarts on every call, so the next AttendiPagina first waits out
  // kAvvioCaricamento.
  dopoClic_.start();
  return fatto;
}

QString TBrowserMicrogame::Valore(const QString& id, bool* trovato) {
  const QVariant v = Esegui(QStringLiteral("(function () {"
                                           "  var e = document.getElementById(%1);"
                                           "  if (!e) return null;"
                                           "  return String('value' in e ? e.value : e.innerText);"
                                           "})()")
                                .arg(Letterale(id)));
  // A null result (element missing) and an invalid one (no answer) both count as not found.
  if (trovato) *trovato = v.isValid() && !v.isNull();
  return v.toString();
}

bool TBrowserMicrogame::CliccaLink(const QString& testo) {
  // Each link's whole outerHTML is searched, so testo can match an attribute such as href as well
  // as the visible text. Only the first match in document order is clicked.
  const bool fatto = Esegui(QStringLiteral("(function () {"
                                           "  var t = %1.toLowerCase();"
                                           "  var a = document.getElementsByTagName('a');"
                                           "  for (var i = 0; i < a.length; i++) {"
                                           "    if (a[i].outerHTML.toLowerCase().indexOf(t) >= 0) {"
                                           "      a[i].click();"
                                           "      return true;"
                                           "    }"
                                           "  }"
                                           "  return false;"
                                           "})()")
                                .arg(Letterale(testo)))
                         .toBool();
  dopoClic_.start();
  return fatto;
}

QVariant TBrowserMicrogame::Esegui(const QString& script, bool* ok) {
  // The answer may come after the wait gave up: it then lands in a state
  // that nobody reads any more.
  struct TRisposta {
    QVariant Valore;
    bool Arrivata = false;
    QPointer<QEventLoop> Ciclo;
  };
  // The state is shared with the callback so that it outlives this call. The QPointer clears
  // itself when the local loop is destroyed, so a late answer never reaches a dead loop.
  auto risposta = std::make_shared<TRisposta>();
  QEventLoop ciclo;
  risposta->Ciclo = &ciclo;
  vista_->page()->runJavaScript(script, [risposta](const QVariant& v) {
    risposta->Valore = v;
    risposta->Arrivata = true;
    if (risposta->Ciclo) risposta->Ciclo->quit();
  });
  // If the callback has already run, no loop is entered.
  if (!risposta->Arrivata) {
    // The timer's context is the loop, so it cannot fire after the loop is gone.
    QTimer::singleShot(kAttesaScript, &ciclo, &QEventLoop::quit);
    ciclo.exec();
  }
  risposta->Ciclo = nullptr;
  if (ok) *ok = risposta->Arrivata;
  return risposta->Valore;
}

QString TBrowserMicrogame::Letterale(const QString& testo) {
  // The text is wrapped in a one-element JSON array and the brackets are cut off, which leaves a
  // quoted, escaped string. For example, a"b becomes ["a\"b"] and then "a\"b".
  const QByteArray json = QJsonDocument(QJsonArray{testo}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

void TBrowserMicrogame::Pausa(int ms) {
  QEventLoop ciclo;
  // Until the timer quits the loop, every other event is processed, including ones that call back
  // into this class.
  QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

}  // namespace calvendo::ui
