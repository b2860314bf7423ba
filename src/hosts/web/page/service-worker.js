// SPDX-License-Identifier: MIT
// The page's service worker: it keeps every file of the page, so that the installed game
// starts and plays with the network gone. While the network is there, each file is fetched
// anew (a new version of the page is seen at once) and what came is kept; without it, the
// kept file is served.
var store = "tarvo-page";
var pageFiles = [
  "./", "index.html", "tarvo.js", "tarvo.wasm", "readme.hlp", "tarvo.webmanifest",
  "tarvo-256.png", "tarvo.svg", "loudspeaker-worklet.js"
];

self.addEventListener("install", function(event) {
  // The page has just loaded these: the browser's cache has them, nothing is sent twice.
  event.waitUntil(caches.open(store).then(function(cache) {
    return cache.addAll(pageFiles.map(function(file) {
      return new Request(file, {cache: "force-cache"});
    }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method != "GET" || new URL(request.url).origin != self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(store).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.open(store).then(function(cache) {
      return cache.match(request, {ignoreSearch: true});
    }).then(function(kept) { return kept || Response.error(); });
  }));
});
