"use client";

import { useEffect, useRef } from "react";
import { useRouter, useSearchParams } from "next/navigation";
import { safeInternalTarget } from "@/lib/auth/safe-next";
import { useAuthStore } from "@/lib/auth/store";
import { AuthCard } from "../AuthCard";
import { SignInFlow } from "./SignInFlow";

const CHALLENGE_SUBTITLE = "Confirmă că nu ești robot pentru a continua autentificarea.";

export function LoginPage() {
  const router = useRouter();
  const searchParams = useSearchParams();
  const target = safeInternalTarget(searchParams.get("next"));
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const signedInUser = useAuthStore((s) => s.user);
  const landed = useRef(false);

  // The landing page's code is fetched while the user types rather than after signing in.
  useEffect(() => {
    router.prefetch(target);
  }, [router, target]);

  useEffect(() => {
    if (isHydrated && signedInUser && !landed.current) {
      landed.current = true;
      router.replace(target);
    }
  }, [isHydrated, signedInUser, router, target]);

  return (
    <AuthCard title="Bine ai revenit">
      <SignInFlow
        challengeSubtitle={CHALLENGE_SUBTITLE}
        onSignedIn={() => {
          landed.current = true;
          router.replace(target);
        }}
      />
    </AuthCard>
  );
}
