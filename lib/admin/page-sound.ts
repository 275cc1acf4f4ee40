// The alarm's sound played by the page itself, where the desktop's native alarm is not there.

export const ALARM_SOUND_URL = "/sounds/moneysound.mp3";

type AudioContextCtor = new () => AudioContext;

function audioContextCtor(): AudioContextCtor | null {
  if (typeof window === "undefined") return null;
  const w = window as unknown as { AudioContext?: AudioContextCtor; webkitAudioContext?: AudioContextCtor };
  return w.AudioContext ?? w.webkitAudioContext ?? null;
}

/** One audio context and one decoded sound, made once and reused. */
export class PageSound {
  private context: AudioContext | null = null;
  private decoded: AudioBuffer | null = null;
  private loading: Promise<AudioBuffer> | null = null;

  /**
   * Gets the sound ready to play: true when it can, false when it cannot yet (autoplay rules),
   * null when the page has no audio at all.
   */
  async prime(): Promise<boolean | null> {
    try {
      if (!this.context) {
        const Ctor = audioContextCtor();
        if (!Ctor) return null;
        this.context = new Ctor();
      }
      const context = this.context;
      if (context.state === "suspended") await context.resume().catch(() => undefined);
      if (!this.decoded) {
        this.loading ??= fetch(ALARM_SOUND_URL)
          .then((r) => r.arrayBuffer())
          .then((bytes) => context.decodeAudioData(bytes));
        try {
          this.decoded = await this.loading;
        } catch (error) {
          this.loading = null;
          throw error;
        }
      }
      return context.state === "running" && this.decoded !== null;
    } catch {
      return false;
    }
  }

  /** Plays the sound once, loud and evened out, when it is ready. */
  playOnce(): void {
    const context = this.context;
    if (!context || context.state !== "running" || !this.decoded) return;
    const source = context.createBufferSource();
    source.buffer = this.decoded;
    const gain = context.createGain();
    gain.gain.value = 3;
    const compressor = context.createDynamicsCompressor();
    compressor.threshold.value = -12;
    compressor.ratio.value = 12;
    source.connect(gain).connect(compressor).connect(context.destination);
    source.start();
  }

  close(): void {
    const context = this.context;
    this.context = null;
    this.decoded = null;
    this.loading = null;
    context?.close().catch(() => undefined);
  }
}
