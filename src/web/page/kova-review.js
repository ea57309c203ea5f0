// The review of a solve as a link: this page with ?partida=CODE&jugadas=MOVES, the deal's
// code and the moves of the game just solved in kova-solve's notation (x-, x+, y+, y-, the
// steps through the history in brackets). The link opens the same review here, and
// `kova --repaso CODE MOVES` in the terminal. The program says what the game was
// (_kova_web_deal_code, _kova_web_review_moves): only a game solved with the score on has
// a review.

// A text the program keeps in its memory, read through its export `name`; '' before the
// program runs.
function programText(name) {
  const module = window.Module;
  if (!module?.[name] || !module.HEAPU8) return '';
  let text = '';
  for (let at = module[name](); module.HEAPU8[at]; at++) text += String.fromCharCode(module.HEAPU8[at]);
  return text;
}

// The link of the review of the game just solved, or '' when there is none to share (no
// game solved, the score off). The moves' "+" stays as it is, which the page reads back as
// a "+" (a form's encoding would read a blank): the link is as short as the notation.
export function reviewAddress() {
  const code = programText('_kova_web_deal_code');
  const moves = programText('_kova_web_review_moves');
  if (!code || !moves) return '';
  const address = new URL(window.location.href);
  address.search = '';
  address.hash = '';
  return `${address.href}?partida=${encodeURIComponent(code)}&jugadas=${moves}`;
}
