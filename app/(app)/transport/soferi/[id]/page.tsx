import { DriverDetailPage } from "@/components/transport/DriverDetailPage";

// Exported once under "_"; the local server serves it for every driver id.
export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <DriverDetailPage />;
}
