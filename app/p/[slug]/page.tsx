import { BrandedPortalLoginPage } from "@/components/portal/BrandedPortalLoginPage";

// Exported once under "_"; the local server serves it for every company's address.
export function generateStaticParams() {
  return [{ slug: "_" }];
}

export default function Page() {
  return <BrandedPortalLoginPage />;
}
