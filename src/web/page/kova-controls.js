// The page's own controls in the bar above the screen: kova.txt's links, the sound, filling
// the window, full screen. A control that is on or off is one `toggleControl`; a new one
// takes a button in index.html and a call here.
import { clearRecords, recordBytes, storedSwitch } from './kova-storage.js';

// A button that turns something on and off: `isOn()` and `setOn(on)` keep the state,
// `label(on)` (optional) gives its text. aria-pressed tells the state.
export function toggleControl(button, { isOn, setOn, label }) {
  const show = () => {
    const on = isOn();
    button.setAttribute('aria-pressed', String(on));
    if (label) button.textContent = label(on);
  };
  button.addEventListener('click', () => {
    setOn(!isOn());
    show();
  });
  show();
  return { button, show };
}

// The controls, wired to the page's parts: `speaker`, `stage` (what full screen shows),
// `fill` (the stored switch for filling the window), `refit()` to size the screen anew and
// `focusGame()` to give the keys back to the game.
export function setUpControls({ speaker, stage, fill, refit, focusGame }) {
  toggleControl(document.getElementById('mute'), {
    isOn: () => speaker.muted,
    setOn: (on) => speaker.setMuted(on),
    label: (on) => (on ? 'sonido: no' : 'sonido: sí'),
  });

  toggleControl(document.getElementById('fill'), {
    isOn: () => fill.on,
    setOn: (on) => {
      fill.set(on);
      refit();
    },
  });

  const fullscreenButton = document.getElementById('fullscreen');
  if (!stage.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    refit();
    focusGame();
  });

  let downloadUrl = null;
  document.getElementById('kova-txt').addEventListener('click', (event) => {
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([recordBytes()], { type: 'text/plain' }));
    event.currentTarget.href = downloadUrl;
  });
  document.getElementById('kova-txt-clear').addEventListener('click', (event) => {
    event.preventDefault();
    if (!window.confirm('¿Borrar kova.txt? Se perderán todos los operadores guardados.')) return;
    clearRecords();
  });

  // A click with the mouse gives the focus back to the game; the keyboard's Tab leaves it
  // where it is.
  for (const control of document.querySelectorAll('#bar a, #bar button')) {
    control.addEventListener('click', (event) => {
      if (event.detail > 0) setTimeout(focusGame, 0);
    });
  }
}

// Whether the screen fills the window rather than keeping whole device pixels per game pixel.
export const fillSetting = () => storedSwitch('kova.llenar');
