"use client";

import { useEffect } from "react";
import { create } from "zustand";
import type { AppVariant } from "@/lib/menu/types";

export const APP_VARIANT_KEY = "lom-app-variant";

export function parseStoredVariant(raw: string | null): AppVariant {
  if (raw === "lite" || raw === "pro") return raw;
  // Tolerate the store library's JSON form, should an older build have written it.
  try {
    const value = raw ? (JSON.parse(raw) as { state?: { variant?: unknown }; variant?: unknown }) : null;
    const v = value?.state?.variant ?? value?.variant;
    return v === "lite" ? "lite" : "pro";
  } catch {
    return "pro";
  }
}

interface VariantState {
  variant: AppVariant;
  hydrated: boolean;
  load: () => void;
  setVariant: (variant: AppVariant) => void;
}

const useVariantStore = create<VariantState>((set) => ({
  variant: "pro",
  hydrated: false,
  load: () => {
    let raw: string | null = null;
    try {
      raw = window.localStorage.getItem(APP_VARIANT_KEY);
    } catch {
      raw = null;
    }
    set({ variant: parseStoredVariant(raw), hydrated: true });
  },
  setVariant: (variant) => {
    try {
      window.localStorage.setItem(APP_VARIANT_KEY, variant);
    } catch {
      // The choice still holds for this page.
    }
    set({ variant, hydrated: true });
  },
}));

/** The interface variant of this device: "pro" (everything) or "lite" (the essentials). */
export function useAppVariant() {
  const { variant, hydrated, load, setVariant } = useVariantStore();
  useEffect(() => {
    if (!useVariantStore.getState().hydrated) load();
  }, [load]);
  const toggle = () => setVariant(useVariantStore.getState().variant === "pro" ? "lite" : "pro");
  return { variant, hydrated, setVariant, toggle };
}
