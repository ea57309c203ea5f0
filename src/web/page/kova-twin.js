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
  // The same news twice in a row is announced once. Only the paragraphs whose line changed
  // are rewritten: with the score on, its time changes every second, and a screen reader
  // reading the twin keeps its place.
  show(screenText, changeText, language) {
    if (language && this.root.lang !== language) this.root.lang = language;
    const lines = screenText.split('\n').filter((line) => line !== '');
    lines.forEach((line, at) => {
      const paragraph = this.screen.children[at] ?? this.screen.appendChild(document.createElement('p'));
      if (paragraph.textContent !== line) paragraph.textContent = line;
    });
    while (this.screen.children.length > lines.length) this.screen.lastElementChild.remove();
    this.announce(changeText.split('\n').filter((line) => line !== '').join('. '));
  }

  // Says `text` through the live region, unless it was the last thing said.
  announce(text) {
    if (!text || text === this.told) return;
    this.told = text;
    this.news.textContent = text;
  }
}
