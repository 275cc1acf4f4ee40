"use client";

import { useEffect, type ReactNode } from "react";
import { useRouter } from "next/navigation";
import { LogOut, Truck } from "lucide-react";
import { signOut } from "@/lib/auth/session-actions";
import { useAuthStore } from "@/lib/auth/store";
import { SessionWait, SnapshotNotice } from "@/components/layout/session-wait";

/** The driver's phone page frame: a header bar only, no menu. */
export function DriverLayout({ children }: { children: ReactNode }) {
  const router = useRouter();
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const user = useAuthStore((s) => s.user);

  useEffect(() => {
    if (isHydrated && !user) router.replace("/login");
  }, [isHydrated, user, router]);

  const exit = async () => {
    try {
      await signOut();
    } catch {
      // Leaving works even when the service cannot be told.
    }
    useAuthStore.getState().clearAuth();
    router.replace("/login");
  };

  if (!isHydrated || !user) {
    return (
      <div className="flex min-h-dvh items-center justify-center text-sm text-slate-500">
        <SessionWait loading="Se încarcă…" />
      </div>
    );
  }

  return (
    <div className="min-h-dvh bg-slate-50">
      <header className="sticky top-0 z-10 flex items-center justify-between gap-3 bg-slate-900 px-4 py-3 text-white">
        <div className="flex items-center gap-2">
          <Truck className="h-5 w-5" aria-hidden />
          <div>
            <div className="text-sm font-semibold">Transport — Șofer</div>
            <div className="text-xs text-slate-300">{user.full_name || user.email}</div>
          </div>
        </div>
        <button type="button" title="Ieșire" aria-label="Ieșire" className="rounded p-2 hover:bg-slate-800" onClick={() => void exit()}>
          <LogOut className="h-5 w-5" aria-hidden />
        </button>
      </header>
      <main className="mx-auto w-full max-w-md px-3 py-4">
        <SnapshotNotice className="mb-3" />
        {children}
      </main>
    </div>
  );
}
