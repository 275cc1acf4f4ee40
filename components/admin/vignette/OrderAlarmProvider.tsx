"use client";

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import type { VignettePing } from "@/lib/api/vignette-admin";
import { useAuthStore } from "@/lib/auth/store";
import { nativeSetAlarmActive, nativeSetKeepAwake } from "@/lib/desktop/alarm";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

export const ALARM_ARMED_KEY = "lomerp:vignette-alarm-armed";
export const PING_INTERVAL_MS = 12_000;
export const DESK_PATH = "/admin/vignete";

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

// Only a platform administrator ever arms the alarm: its machinery and its notice stay out of
// everyone's first load.
export const orderAlarmDesk = onDemand(() => import("./order-alarm-desk"));
export const orderAlarmModal = onDemand(() => import("./OrderAlarmModal"));

const noop = () => undefined;

/**
 * Around every signed-in page. For a platform administrator it fetches the alarm's machinery;
 * until that arrives the desk sees the switch off and not yet hydrated, and a press is kept.
 */
export function OrderAlarmProvider({ children }: { children: ReactNode }) {
  const active = useAuthStore((s) => s.user?.is_platform_admin === true);
  const desk = useOnDemand(orderAlarmDesk, active);
  const [deskState, setDeskState] = useState<OrderAlarmState | null>(null);
  const leave = useRef<(() => void) | null>(null);
  const queuedToggle = useRef(false);

  const register = useCallback((steps: () => void) => {
    leave.current = steps;
  }, []);
  const takeQueuedToggle = useCallback(() => {
    const flip = queuedToggle.current;
    queuedToggle.current = false;
    return flip;
  }, []);

  // Leaving the application layout, for every user: the desktop lets go of the alarm and of
  // keep-awake even when this page never fetched the machinery.
  useEffect(
    () => () => {
      if (leave.current) {
        leave.current();
      } else {
        void nativeSetKeepAwake(false);
        void nativeSetAlarmActive(false);
      }
    },
    [],
  );

  const waiting = useMemo<OrderAlarmState>(
    () => ({
      armed: false,
      toggleArmed: active
        ? () => {
            queuedToggle.current = !queuedToggle.current;
          }
        : noop,
      alarm: null,
      takeOver: noop,
      audioBlocked: false,
      wakeLockActive: false,
      hydrated: false,
    }),
    [active],
  );

  const Desk = active ? desk?.OrderAlarmDesk : undefined;
  const value = Desk && deskState ? deskState : waiting;
  return (
    <OrderAlarmContext.Provider value={value}>
      {children}
      {Desk ? <Desk publish={setDeskState} register={register} takeQueuedToggle={takeQueuedToggle} /> : null}
    </OrderAlarmContext.Provider>
  );
}
