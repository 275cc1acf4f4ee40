"use client";

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { usePathname, useRouter } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { adminVignetteOrdersKey, adminVignettePingKey, vignetteAdminApi, type VignettePing } from "@/lib/api/vignette-admin";
import { OrderAlarmController } from "@/lib/admin/order-alarm-controller";
import { PageSound } from "@/lib/admin/page-sound";
import { useAuthStore } from "@/lib/auth/store";
import { nativeSetAlarmActive, nativeSetKeepAwake, nativeSetOrderAlarm } from "@/lib/desktop/alarm";
import { OrderAlarmModal } from "./OrderAlarmModal";

export const ALARM_ARMED_KEY = "lomerp:vignette-alarm-armed";
export const PING_INTERVAL_MS = 12_000;
const DESK_PATH = "/admin/vignete";

export interface OrderAlarmState {
  armed: boolean;
  toggleArmed: () => void;
  alarm: VignettePing | null;
  takeOver: () => void;
  audioBlocked: boolean;
  wakeLockActive: boolean;
  hydrated: boolean;
}

const OrderAlarmContext = createContext<OrderAlarmState | null>(null);

/** The alarm's state for the order desk; null outside the provider. */
export function useOrderAlarm(): OrderAlarmState | null {
  return useContext(OrderAlarmContext);
}

function readArmedFlag(): boolean {
  try {
    return window.localStorage.getItem(ALARM_ARMED_KEY) === "1";
  } catch {
    return false;
  }
}

function writeArmedFlag(armed: boolean): void {
  try {
    window.localStorage.setItem(ALARM_ARMED_KEY, armed ? "1" : "0");
  } catch {
    // Storage refused (private mode): the device stays armed for this page only.
  }
}

interface WakeLockLike {
  release(): Promise<void>;
  addEventListener(type: "release", listener: () => void): void;
}

/**
 * Around every signed-in page: while the operator's device is armed it polls for paid orders,
 * rings, keeps the screen and the computer awake and shows the notice until someone takes over.
 */
export function OrderAlarmProvider({ children }: { children: ReactNode }) {
  const active = useAuthStore((s) => s.user?.is_platform_admin === true);
  const router = useRouter();
  const pathname = usePathname() ?? "";
  const queryClient = useQueryClient();

  const [armed, setArmed] = useState(false);
  const [alarm, setAlarm] = useState<VignettePing | null>(null);
  const [audioBlocked, setAudioBlocked] = useState(false);
  const [wakeLockActive, setWakeLockActive] = useState(false);
  const [hydrated, setHydrated] = useState(false);

  const controllerRef = useRef<OrderAlarmController | null>(null);
  if (controllerRef.current === null) {
    controllerRef.current = new OrderAlarmController(
      { setOrderAlarm: nativeSetOrderAlarm, setAlarmActive: nativeSetAlarmActive, setKeepAwake: nativeSetKeepAwake },
      new PageSound(),
      setAudioBlocked,
    );
  }
  const controller = controllerRef.current;
  const wakeLock = useRef<WakeLockLike | null>(null);

  const releaseWakeLock = useCallback(() => {
    const held = wakeLock.current;
    wakeLock.current = null;
    setWakeLockActive(false);
    held?.release().catch(() => undefined);
  }, []);

  const requestWakeLock = useCallback(async () => {
    if (typeof document === "undefined" || document.visibilityState !== "visible") return;
    const api = (navigator as unknown as { wakeLock?: { request(type: "screen"): Promise<WakeLockLike> } }).wakeLock;
    if (!api) {
      setWakeLockActive(false);
      return;
    }
    try {
      const lock = await api.request("screen");
      wakeLock.current?.release().catch(() => undefined);
      wakeLock.current = lock;
      setWakeLockActive(true);
      lock.addEventListener("release", () => {
        if (wakeLock.current === lock) wakeLock.current = null;
        setWakeLockActive(false);
      });
    } catch {
      setWakeLockActive(false);
    }
  }, []);

  // Start: an armed device stays armed across a reload, with its sound blocked until a gesture.
  useEffect(() => {
    if (!active) return;
    if (readArmedFlag()) {
      setArmed(true);
      controller.rearm();
    }
    setHydrated(true);
  }, [active, controller]);

  // Leaving the application layout, for every user.
  useEffect(
    () => () => {
      controller.unmount();
      releaseWakeLock();
    },
    [controller, releaseWakeLock],
  );

  const ping = useQuery({
    queryKey: adminVignettePingKey,
    queryFn: () => vignetteAdminApi.ordersPing(),
    enabled: active && armed,
    refetchInterval: PING_INTERVAL_MS,
    refetchIntervalInBackground: true,
    staleTime: 0,
  });

  // Every answer with waiting orders rings; the notice changes only with the newest order.
  useEffect(() => {
    const data = ping.data;
    if (!active || !armed || !data || !(data.unseen > 0)) return;
    setAlarm((current) => (current && current.latest_id === data.latest_id ? current : data));
    void controller.startRinging();
  }, [active, armed, ping.data, ping.dataUpdatedAt, controller]);

  // The screen lock is asked for when armed and again whenever the page comes back into view.
  useEffect(() => {
    if (!active || !armed) return;
    void requestWakeLock();
    const onVisible = () => {
      if (document.visibilityState === "visible") void requestWakeLock();
    };
    document.addEventListener("visibilitychange", onVisible);
    return () => document.removeEventListener("visibilitychange", onVisible);
  }, [active, armed, requestWakeLock]);

  // Browsers let a page play sound only after a gesture: any click or key primes it again.
  useEffect(() => {
    if (!active || !armed || !audioBlocked) return;
    const prime = () => void controller.prime();
    window.addEventListener("pointerdown", prime, true);
    window.addEventListener("keydown", prime, true);
    return () => {
      window.removeEventListener("pointerdown", prime, true);
      window.removeEventListener("keydown", prime, true);
    };
  }, [active, armed, audioBlocked, controller]);

  const toggleArmed = useCallback(() => {
    const next = !armed;
    setArmed(next);
    writeArmedFlag(next);
    if (next) {
      controller.arm();
    } else {
      controller.disarm();
      setAlarm(null);
      releaseWakeLock();
    }
  }, [armed, controller, releaseWakeLock]);

  const takeOver = useCallback(() => {
    controller.stopRinging();
    const latest = alarm?.latest_id;
    setAlarm(null);
    if (latest !== null && latest !== undefined) {
      void vignetteAdminApi
        .markSeen(latest)
        .catch(() => undefined)
        .finally(() => {
          void queryClient.invalidateQueries({ queryKey: adminVignettePingKey });
          void queryClient.invalidateQueries({ queryKey: adminVignetteOrdersKey });
        });
    }
    if (!pathname.startsWith(DESK_PATH)) router.push(DESK_PATH);
  }, [alarm, controller, pathname, queryClient, router]);

  const value = useMemo<OrderAlarmState>(
    () => ({ armed, toggleArmed, alarm, takeOver, audioBlocked, wakeLockActive, hydrated }),
    [armed, toggleArmed, alarm, takeOver, audioBlocked, wakeLockActive, hydrated],
  );

  return (
    <OrderAlarmContext.Provider value={value}>
      {children}
      {active && alarm ? <OrderAlarmModal alarm={alarm} onTakeOver={takeOver} /> : null}
    </OrderAlarmContext.Provider>
  );
}
