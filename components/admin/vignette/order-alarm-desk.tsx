"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { usePathname, useRouter } from "next/navigation";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { adminVignetteOrdersKey, adminVignettePingKey, vignetteAdminApi, type VignettePing } from "@/lib/api/vignette-admin";
import { OrderAlarmController } from "@/lib/admin/order-alarm-controller";
import { PageSound } from "@/lib/admin/page-sound";
import { nativeSetAlarmActive, nativeSetKeepAwake, nativeSetOrderAlarm } from "@/lib/desktop/alarm";
import { useOnDemand } from "@/components/ui/on-demand";
import { ALARM_ARMED_KEY, DESK_PATH, PING_INTERVAL_MS, orderAlarmModal, type OrderAlarmState } from "./OrderAlarmProvider";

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

export interface OrderAlarmDeskProps {
  /** Hands the desk's state to the provider's context. */
  publish(state: OrderAlarmState): void;
  /** Hands over what leaving the layout must do; the provider runs it then. */
  register(leave: () => void): void;
  /** Presses of the switch made before this module arrived, as one flip or none. */
  takeQueuedToggle(): boolean;
}

/**
 * The alarm's machinery, fetched only for a platform administrator: while the device is armed
 * it polls for paid orders, rings, keeps the screen and the computer awake and shows the notice
 * until someone takes over.
 */
export function OrderAlarmDesk({ publish, register, takeQueuedToggle }: OrderAlarmDeskProps) {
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

  const applyArmed = useCallback(
    (next: boolean) => {
      setArmed(next);
      writeArmedFlag(next);
      if (next) {
        controller.arm();
      } else {
        controller.disarm();
        setAlarm(null);
        releaseWakeLock();
      }
    },
    [controller, releaseWakeLock],
  );

  // Leaving the application layout is the provider's to run, whenever this desk itself goes.
  useEffect(() => {
    register(() => {
      controller.unmount();
      releaseWakeLock();
    });
  }, [register, controller, releaseWakeLock]);

  // Start: an armed device stays armed across a reload, with its sound blocked until a gesture;
  // a press of the switch made while this module was on its way is applied after that.
  useEffect(() => {
    const wasArmed = readArmedFlag();
    if (wasArmed) {
      setArmed(true);
      controller.rearm();
    }
    if (takeQueuedToggle()) applyArmed(!wasArmed);
    setHydrated(true);
  }, [controller, takeQueuedToggle, applyArmed]);

  const ping = useQuery({
    queryKey: adminVignettePingKey,
    queryFn: () => vignetteAdminApi.ordersPing(),
    enabled: armed,
    refetchInterval: PING_INTERVAL_MS,
    refetchIntervalInBackground: true,
    staleTime: 0,
  });

  // Every answer with waiting orders rings; the notice changes only with the newest order.
  useEffect(() => {
    const data = ping.data;
    if (!armed || !data || !(data.unseen > 0)) return;
    setAlarm((current) => (current && current.latest_id === data.latest_id ? current : data));
    void controller.startRinging();
  }, [armed, ping.data, ping.dataUpdatedAt, controller]);

  // The screen lock is asked for when armed and again whenever the page comes back into view.
  useEffect(() => {
    if (!armed) return;
    void requestWakeLock();
    const onVisible = () => {
      if (document.visibilityState === "visible") void requestWakeLock();
    };
    document.addEventListener("visibilitychange", onVisible);
    return () => document.removeEventListener("visibilitychange", onVisible);
  }, [armed, requestWakeLock]);

  // Browsers let a page play sound only after a gesture: any click or key primes it again.
  useEffect(() => {
    if (!armed || !audioBlocked) return;
    const prime = () => void controller.prime();
    window.addEventListener("pointerdown", prime, true);
    window.addEventListener("keydown", prime, true);
    return () => {
      window.removeEventListener("pointerdown", prime, true);
      window.removeEventListener("keydown", prime, true);
    };
  }, [armed, audioBlocked, controller]);

  const toggleArmed = useCallback(() => applyArmed(!armed), [applyArmed, armed]);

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
  useEffect(() => publish(value), [publish, value]);

  // An armed device fetches the notice ahead, so that it shows the moment an order comes.
  const modal = useOnDemand(orderAlarmModal, armed || alarm !== null);
  if (!alarm || !modal) return null;
  const { OrderAlarmModal } = modal;
  return <OrderAlarmModal alarm={alarm} onTakeOver={takeOver} />;
}
