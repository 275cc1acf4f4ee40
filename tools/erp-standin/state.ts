/**
 * In-memory data of the stand-in, one slice per resource family. A family declares its slice
 * with its seed; the seed runs on first use and again after a reset, so every family starts
 * from its demo data without knowing about the others.
 */
const seeds = new Map<string, () => unknown>();

export class StandinState {
  private data = new Map<string, unknown>();

  slice<T>(key: string, seed: () => T): T {
    if (!this.data.has(key)) this.data.set(key, seed());
    return this.data.get(key) as T;
  }

  reset(): void {
    this.data.clear();
  }
}

export function defineSlice<T>(key: string, seed: () => T): (state: StandinState) => T {
  if (seeds.has(key)) throw new Error(`slice ${key} defined twice`);
  seeds.set(key, seed);
  return (state) => state.slice(key, seed);
}
