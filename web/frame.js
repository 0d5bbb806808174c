// SPDX-License-Identifier: MIT
// The game's frames on a page's canvas: each frame's pixels put into a canvas
// of their own, then stretched onto the page's without smoothing, as crisp
// as the game's own pixels (the play-test); or, on the game page, kept at
// their own size where the page's style can scale them.
'use strict';

function ulvarenFramePainter(context) {
  const frame = document.createElement('canvas');
  let frameContext = null;
  let frameImage = null;
  return (pixels, width, height, left, top, destWidth, destHeight) => {
    if (!frameImage || frame.width !== width || frame.height !== height) {
      frame.width = width;
      frame.height = height;
      frameContext = frame.getContext('2d');
      frameImage = frameContext.createImageData(width, height);
    }
    frameImage.data.set(pixels);
    frameContext.putImageData(frameImage, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(frame, 0, 0, width, height, left, top, destWidth, destHeight);
  };
}

// The game page's canvas, cheaper per tick: it holds the frame at the frame's
// own size whenever the picture fills the client area a whole number of
// times, the common case, and the page's pixelated style repeats its pixels,
// so each tick costs one copy of the frame, not a stretch into a canvas four
// times its size. Otherwise (the letterbox in full screen) the canvas has the
// client area's size and the frame is stretched into it. Fills come in the
// client area's pixels, as the program paints.
function ulvarenCanvasPainter(canvas, context) {
  const stretch = ulvarenFramePainter(context);
  let clientWidth = canvas.width;
  let clientHeight = canvas.height;
  let scale = 1;  // client pixels per canvas pixel
  let frameImage = null;

  function resize(width, height, newScale) {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    scale = newScale;
    context.imageSmoothingEnabled = false;
  }

  // The canvas at the client area's size, still showing what it showed.
  function toClientSize() {
    if (scale === 1) return;
    const shown = document.createElement('canvas');
    shown.width = canvas.width;
    shown.height = canvas.height;
    shown.getContext('2d').drawImage(canvas, 0, 0);
    resize(clientWidth, clientHeight, 1);
    context.drawImage(shown, 0, 0, clientWidth, clientHeight);
  }

  return {
    // The program paints everything anew after a change of size.
    setClientSize(width, height) {
      clientWidth = width;
      clientHeight = height;
      resize(width, height, 1);
    },
    fill(left, top, width, height, red, green, blue) {
      if ([left, top, width, height].some((value) => value % scale !== 0)) toClientSize();
      context.fillStyle = 'rgb(' + red + ',' + green + ',' + blue + ')';
      context.fillRect(left / scale, top / scale, width / scale, height / scale);
    },
    present(pixels, width, height, left, top, destWidth, destHeight) {
      const whole = destWidth / width;
      if (left === 0 && top === 0 && destWidth === clientWidth && destHeight === clientHeight &&
          Number.isInteger(whole) && destHeight === height * whole) {
        resize(width, height, whole);
        if (!frameImage || frameImage.width !== width || frameImage.height !== height) {
          frameImage = context.createImageData(width, height);
        }
        frameImage.data.set(pixels);
        context.putImageData(frameImage, 0, 0);
      } else {
        toClientSize();
        stretch(pixels, width, height, left, top, destWidth, destHeight);
      }
    },
  };
}
