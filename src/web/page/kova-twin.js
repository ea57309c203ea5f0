// The screen's text twin, for screen readers: what the canvas shows, told as lines of text
// (the program describes its screen), and a live region that announces what changed after
// each key. Both are in index.html from the start, hidden from sight but not from the
// accessibility tree, so the live region is known before it first speaks.

export class TextTwin {
  constructor({ root, screen, news }) {
    this.root = root;
    this.screen = screen;
    this.news = news;
    this.told = '';
  }

  // `screenText` the lines of the whole screen, `changeText` the lines that are new (both
  // a line each), in `language` (a language code), which a screen reader's voice follows.
  // The same news twice in a row is announced once.
  show(screenText, changeText, language) {
    if (language && this.root.lang !== language) this.root.lang = language;
    const lines = screenText.split('\n').filter((line) => line !== '');
    this.screen.replaceChildren(...lines.map((line) => {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      return paragraph;
    }));
    this.announce(changeText.split('\n').filter((line) => line !== '').join('. '));
  }

  // Says `text` through the live region, unless it was the last thing said.
  announce(text) {
    if (!text || text === this.told) return;
    this.told = text;
    this.news.textContent = text;
  }
}
