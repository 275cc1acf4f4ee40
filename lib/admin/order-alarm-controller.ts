// The ringing side of the order alarm, free of React: what plays, for how long, and through what.

export const PAGE_SOUND_REPEAT_MS = 2_000;
export const TEST_RING_MS = 1_800;

export interface AlarmNative {
  setOrderAlarm(playing: boolean): Promise<boolean>;
  setAlarmActive(active: boolean): Promise<void> | void;
  setKeepAwake(enable: boolean): Promise<void> | void;
}

export interface AlarmSound {
  prime(): Promise<boolean | null>;
  playOnce(): void;
  close(): void;
}

export class OrderAlarmController {
  private wish = false;
  /** Bumped by every start and stop, so an answer that arrives late knows it is stale. */
  private generation = 0;
  private nativeRinging = false;
  private repeat: ReturnType<typeof setInterval> | null = null;

  constructor(
    private readonly native: AlarmNative,
    private readonly sound: AlarmSound,
    private readonly onAudioBlocked: (blocked: boolean) => void,
  ) {}

  get ringing(): boolean {
    return this.wish;
  }

  /** Primes the page's audio; audioBlocked follows, except without any audio at all. */
  async prime(): Promise<boolean> {
    const ready = await this.sound.prime();
    if (ready !== null) this.onAudioBlocked(!ready);
    return ready === true;
  }

  private async primeAndPlay(): Promise<void> {
    if (await this.prime()) this.sound.playOnce();
  }

  async startRinging(): Promise<void> {
    if (this.wish) return;
    this.wish = true;
    const generation = ++this.generation;
    const answered = await this.native.setOrderAlarm(true);
    if (generation !== this.generation) {
      // Taken over or disarmed while the desktop was asked: leave it silent.
      if (answered && !this.wish) void this.native.setOrderAlarm(false);
      return;
    }
    if (answered) {
      this.nativeRinging = true;
      this.onAudioBlocked(false);
      return;
    }
    await this.primeAndPlay();
    if (generation !== this.generation) return;
    this.repeat = setInterval(() => void this.primeAndPlay(), PAGE_SOUND_REPEAT_MS);
  }

  stopRinging(): void {
    this.wish = false;
    this.generation++;
    if (this.nativeRinging) {
      this.nativeRinging = false;
      void this.native.setOrderAlarm(false);
    }
    if (this.repeat !== null) {
      clearInterval(this.repeat);
      this.repeat = null;
    }
  }

  /**
   * The short ring that proves the alarm works when it is armed. Its stop is a timer of its own
   * that no disarm or unmount clears: dropped with the page, it would leave the desktop ringing.
   */
  async testRing(): Promise<void> {
    if (await this.native.setOrderAlarm(true)) {
      this.onAudioBlocked(false);
      setTimeout(() => {
        if (!this.wish) void this.native.setOrderAlarm(false);
      }, TEST_RING_MS);
      return;
    }
    await this.primeAndPlay();
  }

  arm(): void {
    void this.testRing();
    void this.native.setKeepAwake(true);
    void this.native.setAlarmActive(true);
  }

  /** The device was armed before the page loaded: armed at once, the page's sound still blocked. */
  rearm(): void {
    this.onAudioBlocked(true);
    void this.prime();
    void this.native.setAlarmActive(true);
    void this.native.setKeepAwake(true);
  }

  disarm(): void {
    this.stopRinging();
    void this.native.setKeepAwake(false);
    void this.native.setAlarmActive(false);
  }

  /** Leaving the application: silent, asleep allowed, the native alarm off, the audio closed. */
  unmount(): void {
    this.stopRinging();
    void this.native.setKeepAwake(false);
    void this.native.setAlarmActive(false);
    this.sound.close();
  }
}
