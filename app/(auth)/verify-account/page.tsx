import { Suspense } from "react";
import { VerifyAccountPage } from "@/components/auth/verify/VerifyAccountPage";

export default function VerifyAccount() {
  return (
    <Suspense>
      <VerifyAccountPage />
    </Suspense>
  );
}
