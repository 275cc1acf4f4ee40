import { VehicleDetailPage } from "@/components/transport/fleet/VehicleDetailPage";

// Exported once under "_"; the local server serves it for every vehicle id.
export const dynamicParams = false;
export function generateStaticParams() {
  return [{ id: "_" }];
}

export default function Page() {
  return <VehicleDetailPage />;
}
