"use client";

import { useEffect } from "react";
import { useRouter } from "next/navigation";
import { useAuthStore } from "@/lib/auth/store";
import { currentPath, loginRedirectTarget } from "./current-path";

/** Sends a signed-out visitor to the sign-in page, remembering where they were (without the query). */
export function AuthGuard() {
  const router = useRouter();
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const hasUser = useAuthStore((s) => s.user !== null);
  useEffect(() => {
    if (isHydrated && !hasUser) router.replace(loginRedirectTarget(currentPath()));
  }, [isHydrated, hasUser, router]);
  return null;
}
