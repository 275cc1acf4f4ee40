/** Width of the drag handle on the track, in CSS pixels. */
export const HANDLE_WIDTH = 44;
export const SOLVED_DELAY_MS = 550;
export const RETRY_DELAY_MS = 850;
/** Aspect ratio of the picture until the challenge has loaded. */
export const PLACEHOLDER_SIZE = { width: 300, height: 160 };

function clamp01(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

/** Progress 0…1 of a pointer at `pointerX` over a track starting at `trackLeft`. */
export function dragProgress(pointerX: number, trackLeft: number, renderedWidth: number): number {
  return clamp01((pointerX - trackLeft - HANDLE_WIDTH / 2) / Math.max(renderedWidth - HANDLE_WIDTH, 1));
}

export function handleOffset(progress: number, renderedWidth: number): number {
  return progress * (renderedWidth - HANDLE_WIDTH);
}

export function pieceOffset(progress: number, renderedWidth: number, pieceSizeOnScreen: number): number {
  return progress * (renderedWidth - pieceSizeOnScreen);
}

/** The piece's x in the challenge's own picture coordinates, as the service checks it. */
export function challengeX(progress: number, width: number, pieceSize: number): number {
  return progress * (width - pieceSize);
}

export function showsDragHint(progress: number): boolean {
  return progress <= 0.05;
}

export type TrailPoint = { x: number; t: number };
