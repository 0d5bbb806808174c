// SPDX-License-Identifier: MIT
// The game's frames on a page's canvas: each frame's pixels put into a canvas
// of their own, then stretched onto the page's without smoothing, as crisp
// as the game's own pixels. The game page and the play-test draw alike.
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
