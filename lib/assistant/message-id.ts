let counter = 0;

/** "m" + milliseconds + "_" + a counter that grows for the page's life, so two ids never meet. */
export function newMessageId(now: number = Date.now()): string {
  counter += 1;
  return `m${now}_${counter}`;
}
