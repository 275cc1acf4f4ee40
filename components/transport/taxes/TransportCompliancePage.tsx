"use client";

import { useEffect } from "react";
import { useRouter } from "next/navigation";

/** The register's old address: it only moves to the new one. */
export function TransportCompliancePage() {
  const router = useRouter();
  useEffect(() => router.replace("/transport/taxe-asigurari"), [router]);
  return null;
}
